#include "platform/common/ansi_text.h"

#include <gtest/gtest.h>

namespace {

using layer::AnsiFromUtf16;
using layer::AnsiFromUtf8;
using layer::Utf16FromAnsi;
using layer::Utf8FromAnsi;

// Windows-1252's bytes 0x80..0x9F as Windows converts them to Unicode.
TEST(AnsiText, HighBytesMapAsWindowsAndRoundTrip) {
    const char32_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(layer::UnicodeFromAnsi(static_cast<unsigned char>(byte)), expected[byte - 0x80]);
        const std::string ansi(1, static_cast<char>(byte));
        EXPECT_EQ(AnsiFromUtf8(Utf8FromAnsi(ansi)), ansi);
        EXPECT_EQ(AnsiFromUtf16(Utf16FromAnsi(ansi)), ansi);
    }
    for (int byte = 0; byte < 0x100; ++byte) {
        const std::string ansi(1, static_cast<char>(byte));
        EXPECT_EQ(AnsiFromUtf8(Utf8FromAnsi(ansi)), ansi) << byte;
    }
}

TEST(AnsiText, Utf8OfAnsiText) {
    EXPECT_EQ(Utf8FromAnsi("C:\\Program Files"), "C:\\Program Files");
    EXPECT_EQ(Utf8FromAnsi("\xDC" "bung \x80"), "\xC3\x9C" "bung \xE2\x82\xAC");
    EXPECT_EQ(Utf8FromAnsi("\x99\x96"), "\xE2\x84\xA2\xE2\x80\x93");  // ™ –
}

TEST(AnsiText, CharactersOutsideTheCodePageTakeTheirBestFitElseAQuestionMark) {
    const struct {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"\xC5\x81\xC3\xB3\xC5\xBA", "L\xF3z"},     // Łóź: ó is in the code page
        {"\xC4\x8C" "e\xC5\xA1ky", "Ce\x9Aky"},      // Češky: š is exact
        {"\xEF\xBC\xA1\xEF\xBC\x91", "A1"},          // full-width A and 1
        {"\xE2\x80\x90", "-"},                       // hyphen
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80", "??"},      // a CJK character and an emoji
    };
    for (const auto& c : cases) EXPECT_EQ(AnsiFromUtf8(c.utf8), c.ansi) << c.utf8;
    EXPECT_EQ(AnsiFromUtf16(u"\u0141\u20AC\U0001F600"), "L\x80?");
}

TEST(AnsiText, InvalidUtf8BecomesOneQuestionMarkPerByte) {
    const struct {
        std::string utf8;
        const char* ansi;
    } cases[] = {
        {"\xFC" "bung", "?bung"},           // a Latin-1 byte as a Linux name may hold it
        {"\xC3", "?"},                      // cut short
        {"\xC0\xAF", "??"},                 // overlong '/'
        {"\xED\xA0\x80", "???"},            // a surrogate
        {"\xF4\x90\x80\x80", "????"},       // past U+10FFFF
        {"a\xE2\x82", "a??"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiFromUtf8(c.utf8), c.ansi);
        EXPECT_FALSE(layer::IsValidUtf8(c.utf8));
    }
    EXPECT_TRUE(layer::IsValidUtf8("\xC3\x9C" "bung \xE2\x82\xAC"));
}

// Unicode text between its two forms: pairs for characters past U+FFFF, U+FFFD for what
// has no form (a lone surrogate, a byte that is not UTF-8).
TEST(AnsiText, Utf8AndUtf16OfTheSameText) {
    const std::string utf8 = "C:\\\xC3\x9C" "bung \xE2\x82\xAC \xF0\x9F\x98\x80";
    const std::u16string utf16 = u"C:\\\u00DCbung \u20AC \U0001F600";
    EXPECT_EQ(layer::Utf16FromUtf8(utf8), utf16);
    EXPECT_EQ(layer::Utf8FromUtf16(utf16), utf8);
    EXPECT_EQ(layer::Utf8FromUtf16(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(layer::Utf16FromUtf8("\xFF" "a"), u"\uFFFDa");
}

}  // namespace
