// The program's start on POSIX: the command line behind the program's name,
// then WinMain with the module handle and no previous instance, as the Win32
// run-time start-up does. The host's arguments are UTF-8; the program reads ANSI. On a
// desktop with an accessibility bus, a screen reader can follow it from the start.
#include "platform/common/ansi_text.h"
#include "platform/oleacc/accessibility_bridge.h"
#include "platform/win32.h"

#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += layer::AnsiFromUtf8(argv[i]);
    }
    layer::StartAccessibilityWithFirstWindow();
    return WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOWDEFAULT);
}
