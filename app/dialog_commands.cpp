/*
 * Handles the Readme and Finish buttons. Each one builds a path in the shared scratch buffer with
 * ComposePath and opens it through ShellExecuteA. It shows an error box when the path does not fit
 * or the shell call fails.
 */
#include "app/dialog_commands.h"

#include "app/path_text.h"
#include "state/installer_state.h"

namespace {

// ShellExecuteA reports success as a value above 32.
bool Opened(HINSTANCE result) {
    return (INT_PTR)result > 32;
}

}  // namespace

void ShowReadme(HWND hwnd) {
    InstallerState& state = installerState;
    // Drops the dialog's topmost state so that the window opened next can come in front of it.
    SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    bool opened = false;
    if (ComposePath(state.scratchText, state.sourceFolder, "Readme.hlp")) {
        HINSTANCE result = ShellExecuteA(hwnd, "open", state.scratchText, nullptr, nullptr, SW_SHOWMAXIMIZED);
        // Keeps the raw shell result in lastResult, whether or not the open succeeded.
        state.lastResult = (int)(INT_PTR)result;
        opened = Opened(result);
    }
    if (!opened) MessageBoxA(hwnd, "Can't Open the Readme File", "Installer Error", MB_ICONERROR);
}

void FinishInstall(HWND hwnd) {
    InstallerState& state = installerState;
    // Starts the program only after an install that completed with no errors. The dialog is closed
    // in every case.
    if (state.installErrors == 0 && state.installDone) {
        bool started = ComposePath(state.scratchText, state.destFolder, "Tesmara.exe") &&
                       Opened(ShellExecuteA(hwnd, "open", state.scratchText, nullptr, nullptr, SW_SHOW));
        if (!started) MessageBoxA(hwnd, "Error Running Tesmara 98", "Installer Error", MB_ICONERROR);
    }
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
}
