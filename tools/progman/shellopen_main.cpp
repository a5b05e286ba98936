// Opens a shortcut's command line in the prefix as the shell's "open" does: a
// program is started, a document goes to its registered type. The desktop's
// entries run it as: shellopen --prefix <prefix> "<command line>" (older ones set T98_PREFIX
// through env).
#include "platform/common/ansi_text.h"
#include "platform/win32.h"
#include "tools/progman/desktop_text.h"
#include "tools/progman/shortcut_target.h"
#include "tools/progman/sibling_program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    // The prefix as an argument, not a VAR=value word: a folder name may hold '='.
    if (argc == 4 && strcmp(argv[1], "--prefix") == 0) {
        setenv("T98_PREFIX", argv[2], 1);
        argv += 2;
        argc -= 2;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: shellopen [--prefix <folder>] \"C:\\\\Folder\\\\Program.exe [parameters]\"\n");
        return 2;
    }
    // What it opens (Uninst.exe among them) finds the Program Manager beside this opener
    // when none is serving, as the installer found it beside itself.
    setenv("T98_PROGMAN", SiblingProgram("progman").c_str(), 0);
    // The desktop hands over UTF-8; Windows programs see ANSI.
    ShortcutTarget target = ResolveShortcutTarget(layer::AnsiFromUtf8(argv[1]));
    std::string folder = target.file.substr(0, target.file.find_last_of('\\') + 1);
    HINSTANCE result = ShellExecuteA(nullptr, "open", target.file.c_str(), target.parameters.c_str(),
                                     folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    uintptr_t code = reinterpret_cast<uintptr_t>(result);
    if (code > 32) return 0;
    fprintf(stderr, "shellopen: cannot open %s (error %u)\n", argv[1], static_cast<unsigned>(code));
    return 1;
}
