#include "platform/kernel32/paths.h"
#include "platform/win32.h"
#include "unit/kernel32/fresh_prefix.h"

#include <set>

namespace {

class FileNamesTest : public FreshPrefix {
protected:
    // The Windows names FindFirstFileA gives for a pattern, or its error.
    static std::set<std::string> Listed(const char* pattern, DWORD* error = nullptr) {
        std::set<std::string> names;
        WIN32_FIND_DATAA found;
        SetLastError(0);
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search == INVALID_HANDLE_VALUE) {
            if (error) *error = GetLastError();
            return names;
        }
        do names.insert(found.cFileName);
        while (FindNextFileA(search, &found));
        if (error) *error = GetLastError();
        EXPECT_TRUE(FindClose(search));
        return names;
    }

    static std::string ReadWindowsFile(const char* path) {
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return "(cannot open)";
        char buffer[64];
        DWORD read = 0;
        ReadFile(file, buffer, sizeof buffer, &read, nullptr);
        CloseHandle(file);
        return std::string(buffer, read);
    }
};

// "Übung €" and "café" in Windows-1252 and in UTF-8.
const char kFolderAnsi[] = "C:\\\xDC" "bung \x80";
const char kFolderUtf8[] = "\xC3\x9C" "bung \xE2\x82\xAC";

TEST_F(FileNamesTest, WindowsNamesAreUtf8OnTheHostAndAnsiToThePrograms) {
    ASSERT_TRUE(CreateDirectoryA(kFolderAnsi, nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(Host(kFolderUtf8)));

    // Any case of a letter beyond ASCII finds the same entry.
    HANDLE file = CreateFileA("C:\\\xFC" "BUNG \x80\\Caf\xC9.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(file, "text", 4, &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(ReadHostFile(Host(std::string(kFolderUtf8) + "/Caf\xC3\x89.txt")), "text");
    EXPECT_EQ(ReadWindowsFile("C:\\\xDC" "bung \x80\\caf\xE9.TXT"), "text");
    EXPECT_EQ(Listed("C:\\\xDC" "bung \x80\\*"), (std::set<std::string>{".", "..", "Caf\xC9.txt"}));

    // Folders come back to the program in ANSI.
    ASSERT_TRUE(SetCurrentDirectoryA(kFolderAnsi));
    char current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof current, current), 0u);
    EXPECT_STREQ(current, kFolderAnsi);
    EXPECT_EQ(layer::WindowsPathFromHost(Host(kFolderUtf8) + "/x"), std::string(kFolderAnsi) + "\\x");
}

TEST_F(FileNamesTest, AHostNameThatIsNotUtf8ListsAndOpensAsWindows1252) {
    WriteHostFile(Host("old/\xFC" "bung.txt"), "old");  // as an older program wrote it
    WriteHostFile(Host("old/\xFF\xFE.txt"), "raw");
    EXPECT_EQ(Listed("C:\\old\\*.txt"), (std::set<std::string>{"\xFC" "bung.txt", "\xFF\xFE.txt"}));
    // The name as listed, or in another case, finds the same file.
    EXPECT_EQ(ReadWindowsFile("C:\\old\\\xFC" "bung.txt"), "old");
    EXPECT_EQ(ReadWindowsFile("C:\\OLD\\\xDC" "BUNG.TXT"), "old");
    EXPECT_EQ(ReadWindowsFile("C:\\old\\\xFF\xFE.txt"), "raw");
    EXPECT_EQ(layer::WindowsPathFromHost(Host("old/\xFC" "bung.txt")), "C:\\old\\\xFC" "bung.txt");
    // A new file next to it gets a UTF-8 name of its own.
    ASSERT_TRUE(CopyFileA("C:\\old\\\xFC" "bung.txt", "C:\\old\\\xFC" "bung2.txt", TRUE));
    EXPECT_EQ(ReadHostFile(Host("old/\xC3\xBC" "bung2.txt")), "old");
}

TEST_F(FileNamesTest, PatternsAndErrorsOfASearch) {
    for (const char* name : {"a.txt", "B.TXT", "ab.txt", "noext", "c.dat"}) WriteHostFile(Host("d/") + name, "");
    std::filesystem::create_directories(Host("d/sub"));
    struct Case {
        const char* pattern;
        std::set<std::string> names;
        DWORD error;
    } cases[] = {
        {"C:\\d\\*.txt", {"a.txt", "B.TXT", "ab.txt"}, ERROR_NO_MORE_FILES},
        {"C:\\D\\?.TXT", {"a.txt", "B.TXT"}, ERROR_NO_MORE_FILES},
        {"C:\\d\\*.*", {".", "..", "a.txt", "B.TXT", "ab.txt", "noext", "c.dat", "sub"}, ERROR_NO_MORE_FILES},
        {"C:\\d\\a*t", {"a.txt", "ab.txt"}, ERROR_NO_MORE_FILES},
        {"C:\\d\\NOEXT", {"noext"}, ERROR_NO_MORE_FILES},
        {"d\\sub", {"sub"}, ERROR_NO_MORE_FILES},
        {"C:\\d\\*.none", {}, ERROR_FILE_NOT_FOUND},
        {"C:\\d\\", {}, ERROR_FILE_NOT_FOUND},
        {"C:\\missing\\*", {}, ERROR_PATH_NOT_FOUND},
        {"C:\\d\\a.txt\\*", {}, ERROR_PATH_NOT_FOUND},
        {"Q:\\*", {}, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_EQ(Listed(c.pattern, &error), c.names) << c.pattern;
        EXPECT_EQ(error, c.error) << c.pattern;
    }

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("C:\\d\\sub", &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(found.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    ASSERT_TRUE(FindClose(search));
    // A closed search and a file handle are not searches.
    EXPECT_FALSE(FindNextFileA(search, &found));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(search));
    HANDLE file = CreateFileA("C:\\d\\a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(FindClose(file));
    CloseHandle(file);
    EXPECT_EQ(FindFirstFileA(std::string(MAX_PATH, 'a').c_str(), &found), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILENAME_EXCED_RANGE));
}

}  // namespace
