// File names beyond ASCII: a folder and a file named with characters of the ANSI
// code page are created, listed and opened again by their names in any case.
#include "conformance/check.h"
#include "platform/win32.h"

#include <cstring>
#include <string>

namespace {

// "Übung €" and "café €.txt" in Windows-1252.
const char kFolder[] = "C:\\t98\xDC" "bung \x80";
const char kFile[] = "caf\xE9 \x80.txt";

std::string InFolder(const char* name) { return std::string(kFolder) + "\\" + name; }

// The one entry a pattern lists, or "" when it lists none or more.
std::string OnlyListed(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return "";
    std::string name = found.cFileName;
    if (FindNextFileA(search, &found)) name.clear();
    FindClose(search);
    return name;
}

std::string ReadAll(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(cannot open)";
    char buffer[16];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

}  // namespace

CONFORMANCE_TEST(AnsiFileNamesAreCreatedListedAndOpened) {
    CHECK(CreateDirectoryA(kFolder, nullptr));
    HANDLE file = CreateFileA(InFolder(kFile).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    CHECK(file != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "euro", 4, &written, nullptr);
    CloseHandle(file);

    CHECK_EQ(OnlyListed("C:\\t98*bung \x80"), std::string(kFolder + 3));
    CHECK_EQ(OnlyListed(InFolder("*.txt")), std::string(kFile));
    CHECK_EQ(OnlyListed(InFolder("caf? ?.*")), std::string(kFile));
    CHECK_EQ(ReadAll(InFolder(kFile)), std::string("euro"));
    CHECK_EQ(ReadAll("C:\\T98\xFC" "BUNG \x80\\CAF\xC9 \x80.TXT"), std::string("euro"));
    CHECK_EQ(GetFileAttributesA(kFolder) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));

    // '?', what a character outside the code page becomes, names no file.
    SetLastError(0xdeadbeef);
    CHECK_EQ(GetFileAttributesA(InFolder("caf\xE9 ?.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    CHECK_EQ(GetLastError(), DWORD(ERROR_INVALID_NAME));

    CHECK(DeleteFileA(InFolder(kFile).c_str()));
    CHECK(RemoveDirectoryA(kFolder));
}
