#include "platform/kernel32/host_names.h"

#include "platform/common/ansi_text.h"

namespace layer {
namespace {

// The lower-case letter of the code page's upper-case ones; Windows compares
// file names without regard to case beyond ASCII too.
char32_t FoldCase(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    switch (c) {
    case 0x0160: return 0x0161;  // Š
    case 0x0152: return 0x0153;  // Œ
    case 0x017D: return 0x017E;  // Ž
    case 0x0178: return 0x00FF;  // Ÿ
    default: return c;
    }
}

// A name as Unicode characters, case folded; a host name that is not valid UTF-8
// read as Windows-1252.
std::u32string FoldedName(const std::string& name, bool host) {
    const std::string utf8 = host && IsValidUtf8(name) ? name : Utf8FromAnsi(name);
    std::u32string folded;
    for (size_t at = 0; at < utf8.size();) folded.push_back(FoldCase(char32_t(NextUtf8(utf8, &at))));
    return folded;
}

}  // namespace

std::string HostNameFromWindows(const std::string& ansiName) { return Utf8FromAnsi(ansiName); }

std::string WindowsNameFromHost(const std::string& hostName) {
    return IsValidUtf8(hostName) ? AnsiFromUtf8(hostName) : hostName;
}

bool HostNameMatches(const std::string& hostName, const std::string& ansiPattern) {
    const std::u32string name = FoldedName(hostName, true);
    const std::u32string pattern = FoldedName(ansiPattern == "*.*" ? "*" : ansiPattern, false);
    // Greedy with one point of return: the last '*' takes one more character on a mismatch.
    size_t n = 0, p = 0, starAt = std::u32string::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starAt = p++;
            starName = n;
        } else if (starAt != std::u32string::npos) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

}  // namespace layer
