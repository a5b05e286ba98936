/*
 * Program entry. It records the instance handles, formats the notice text and refuses unsupported
 * Windows versions. It then creates the backdrop and the dialog and pumps messages until the
 * dialog's WM_DESTROY posts quit.
 */
#include "app/win_main.h"

#include "app/installer_dialog.h"
#include "app/windows_version.h"
#include "state/installer_state.h"
#include "ui/backdrop.h"

#include <cstdio>

namespace {

const char kVersion[] = "V3.10 / 13-May-98";
const char kNoticeFormat[] = "%s - Copyright (c) 1998 Vintrel Software";

void RegisterInstallerClass() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = InstallerDlgProc;
    // A window class used for dialogs must reserve DLGWINDOWEXTRA bytes for the dialog manager.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = installerState.hInstance;
    windowClass.hIcon = LoadIconA(installerState.hInstance, "aamain");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "VintInstall";
    RegisterClassA(&windowClass);
}

}  // namespace

HWND CreateInstallerWindows() {
    CreateBackdrop();
    // Registers the class only when no previous instance handle was passed in.
    if (!installerState.hPrevInstance) RegisterInstallerClass();
    // The backdrop is created first because it becomes the dialog's owner window.
    HWND dialog = CreateDialogParamA(installerState.hInstance, "VintInstall", installerState.backdropWindow,
                                     (DLGPROC)InstallerDlgProc, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    return dialog;
}

int RunMessageLoop() {
    MSG msg = {};
    // GetMessageA gives -1 on failure; only a real message keeps the loop going.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // On WM_QUIT, wParam holds the code given to PostQuitMessage, which is 0 here.
    return (int)msg.wParam;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int) {
    installerState.hInstance = hInstance;
    installerState.hPrevInstance = hPrevInstance;
    snprintf(installerState.noticeText, sizeof installerState.noticeText, kNoticeFormat, kVersion);
    if (!IsSupportedWindows()) {
        MessageBoxA(nullptr,
                    "Tesmara Can Only be Installed Under Windows 95, Windows 98, or Windows NT 4.x, or greater",
                    "Tesmara Install Error", MB_ICONERROR);
        // Exits before any window exists, so no message loop runs.
        return 0;
    }
    CreateInstallerWindows();
    return RunMessageLoop();
}
