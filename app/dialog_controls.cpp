/*
 * Wraps dialog-item messages for the Install button and the check boxes. The disk-space line is
 * recomputed from the startup check box, and it also decides whether Install stays enabled.
 */
#include "app/dialog_controls.h"

#include "state/control_ids.h"
#include "state/installer_state.h"

#include <cstdio>

void EnableInstallButton(HWND hwnd, int flag) {
    EnableWindow(GetDlgItem(hwnd, IDOK), flag ? TRUE : FALSE);
}

LRESULT SetCheck(HWND hwnd, int identifier, int flag) {
    return SendDlgItemMessageA(hwnd, identifier, BM_SETCHECK, flag ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT GetCheck(HWND hwnd, int identifier) {
    return SendDlgItemMessageA(hwnd, identifier, BM_GETCHECK, 0, 0);
}

void UpdateDiskSpaceLine(HWND hwnd) {
    InstallerState& state = installerState;
    // With the box checked the line reads 2478K; unchecked, it reads 2477K.
    int kilobytes = 2477 + (GetCheck(hwnd, IDC_STARTUP_CHECK) ? 1 : 0);
    snprintf(state.scratchText, sizeof state.scratchText, "Total Disk Space Used: %dK     ", kilobytes);
    SendDlgItemMessageA(hwnd, IDC_DISK_SPACE, WM_SETTEXT, 0, (LPARAM)state.scratchText);
    // The sum is never zero, so Install is enabled exactly while installDone is 0.
    EnableInstallButton(hwnd, kilobytes != 0 && state.installDone == 0);
}
