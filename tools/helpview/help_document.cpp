#include "tools/helpview/help_document.h"

#include "platform/win32.h"

namespace {

// Help files of the product are a few KB; this is far beyond any of them.
constexpr DWORD kMaxDocumentBytes = 4 * 1024 * 1024;
constexpr size_t kTabWidth = 8;

}  // namespace

bool ReadHelpDocument(const std::string& windowsPath, std::vector<std::string>* lines) {
    HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0) {
        text.append(chunk, got);
        if (text.size() > kMaxDocumentBytes) ok = false;
        if (!ok) break;
    }
    CloseHandle(file);
    if (!ok) return false;

    lines->assign(1, "");
    for (char c : text) {
        if (c == '\n') lines->emplace_back();
        else if (c == '\t') lines->back().append(kTabWidth - lines->back().size() % kTabWidth, ' ');
        else if (c != '\r') lines->back() += c;
    }
    if (lines->size() > 1 && lines->back().empty()) lines->pop_back();
    return true;
}

std::string DocumentName(const std::string& windowsPath) {
    size_t slash = windowsPath.find_last_of("\\/:");
    return slash == std::string::npos ? windowsPath : windowsPath.substr(slash + 1);
}
