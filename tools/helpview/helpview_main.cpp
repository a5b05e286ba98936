// The help viewer: shows the help or readme file its command line names, as
// the .hlp file type's "open" command starts it.
#include "platform/win32.h"
#include "tools/helpview/help_document.h"
#include "tools/helpview/help_window.h"

#include <string>

namespace {

// The shell quotes the document's path; the quotes are not part of it.
std::string DocumentPath(const char* commandLine) {
    std::string path = commandLine ? commandLine : "";
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return path;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    const std::string path = DocumentPath(commandLine);
    std::vector<std::string> lines;
    if (path.empty() || !ReadHelpDocument(path, &lines)) {
        const std::string text = "Cannot open the help file " + path + ".";
        MessageBoxA(nullptr, text.c_str(), "Help", MB_ICONERROR);
        return 1;
    }
    if (!RegisterHelpWindowClass(instance)) return 1;
    HWND window = CreateHelpWindow(instance, DocumentName(path) + " - Help", std::move(lines));
    if (!window) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
