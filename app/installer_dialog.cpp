/*
 * Sets up and drives the installer dialog. InitInstallerDialog centres the dialog and keeps it
 * topmost. It fills the notice and the default folder, records the program's own folder as the
 * install source, subclasses the progress control and checks the startup box. InstallerDlgProc
 * routes Install, Finish and Readme to their handlers, and any other command refreshes the
 * disk-space line. Closing the dialog or ending the session also closes the backdrop window.
 */
#include "app/installer_dialog.h"

#include "app/dialog_commands.h"
#include "app/dialog_controls.h"
#include "app/install_sequence.h"
#include "engine/install_folders.h"
#include "state/control_ids.h"
#include "state/installer_state.h"
#include "ui/dialog_artwork.h"
#include "ui/progress_bar.h"

#include <cstring>

namespace {

void CentreOnScreen(HWND hwnd) {
    RECT frame;
    GetWindowRect(hwnd, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Halves the spare space on each axis. An 800-wide screen and a 444-wide dialog give x = 178.
    MoveWindow(hwnd, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, TRUE);
}

void SubclassProgressControl(HWND hwnd) {
    HWND progress = GetDlgItem(hwnd, IDC_PROGRESS);
    installerState.progressOldProc = (WNDPROC)GetWindowLongPtrA(progress, GWLP_WNDPROC);
    SetWindowLongPtrA(progress, GWLP_WNDPROC, (LONG_PTR)ProgressWndProc);
}

void OnFinishCommand(HWND hwnd) {
    InstallerState& state = installerState;
    // Frees the bitmap at most once and clears the field, so a second Finish press does not delete
    // it again.
    if (state.productLogoBitmap) {
        DeleteObject(state.productLogoBitmap);
        state.productLogoBitmap = nullptr;
    }
    FinishInstall(hwnd);
}

}  // namespace

int InitInstallerDialog(HWND hwnd) {
    InstallerState& state = installerState;
    CentreOnScreen(hwnd);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    GetDefaultDestination();
    SendDlgItemMessageA(hwnd, IDC_NOTICE, WM_SETTEXT, 0, (LPARAM)state.noticeText);
    // The edit control's notifications run UpdateDiskSpaceLine inside this call.
    SendDlgItemMessageA(hwnd, IDC_DEST_FOLDER, WM_SETTEXT, 0, (LPARAM)state.defaultDestFolder);
    GetModuleFolder(state.hInstance, state.moduleFolder);
    state.installErrors = 0;
    state.installDone = 0;
    SubclassProgressControl(hwnd);
    // Must follow GetModuleFolder. It reads sizeof sourceFolder bytes from moduleFolder.
    memcpy(state.sourceFolder, state.moduleFolder, sizeof state.sourceFolder);
    SetCheck(hwnd, IDC_STARTUP_CHECK, 1);
    // Returning nonzero lets the dialog manager set the default focus.
    return 1;
}

LRESULT CALLBACK InstallerDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return InitInstallerDialog(hwnd);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            RunInstall(hwnd);
            return 0;
        case IDC_FINISH:
            OnFinishCommand(hwnd);
            return 0;
        case IDC_README:
            ShowReadme(hwnd);
            return 0;
        }
        // Edit-control and check-box notifications land here. They refresh the disk-space line and
        // still fall through to DefWindowProcA.
        UpdateDiskSpaceLine(hwnd);
        break;
    case WM_CTLCOLORSTATIC:
        return PaintDialogArtwork(hwnd, (HDC)wParam, (HWND)lParam);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
    case WM_ENDSESSION:
        // For WM_CLOSE, DefWindowProcA then destroys the dialog, and its WM_DESTROY ends the
        // message loop.
        PostMessageA(installerState.backdropWindow, WM_CLOSE, 0, 0);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
