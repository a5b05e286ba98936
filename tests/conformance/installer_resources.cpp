// The installer's own resources as it asks for them: the dialog template built by
// CreateDialogParamA in the template's font, the bitmaps by LoadBitmapA and
// LoadImageA with their colour tables, the icon by LoadIconA, all by lower-case names.
#include "conformance/check.h"
#include "platform/win32.h"

#include <string>

namespace {

const char kDialogClass[] = "VintInstall";

struct InitSeen {
    HWND hwnd = nullptr;
    LPARAM lParam = 0;
    bool visible = true;
} g_init;

// As the installer's own procedure: the class's procedure, passed again as the dialog procedure.
LRESULT CALLBACK InstallerLikeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_init.hwnd = hwnd;
        g_init.lParam = lParam;
        g_init.visible = IsWindowVisible(hwnd) != FALSE;
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateInstallerDialog() {
    WNDCLASSA existing;
    if (!GetClassInfoA(GetModuleHandleA(nullptr), kDialogClass, &existing)) {
        WNDCLASSA wc{};
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = InstallerLikeProc;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hIcon = LoadIconA(wc.hInstance, "aamain");
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = kDialogClass;
        CHECK(RegisterClassA(&wc) != 0);
    }
    g_init = InitSeen();
    return CreateDialogParamA(GetModuleHandleA(nullptr), kDialogClass, nullptr,
                              reinterpret_cast<DLGPROC>(InstallerLikeProc), 1234);
}

// A control's rectangle in its dialog's client coordinates.
RECT ClientRectOf(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

struct TemplateControl {
    int id;
    RECT units;  // left, top, width, height in dialog units, as the template gives them
};

}  // namespace

CONFORMANCE_TEST(InstallerTemplateMakesItsClassAndControls) {
    HWND dialog = CreateInstallerDialog();
    CHECK(dialog != nullptr);
    if (!dialog) return;
    // The template names the class: its procedure gets WM_INITDIALOG with the value given,
    // before the dialog is shown (the template has no WS_VISIBLE).
    CHECK(g_init.hwnd == dialog);
    CHECK_EQ(g_init.lParam, LPARAM(1234));
    CHECK(!g_init.visible);
    CHECK(!IsWindowVisible(dialog));
    char text[64] = "";
    GetWindowTextA(dialog, text, sizeof text);
    CHECK_EQ(text, "Vintrel Software - Tesmara 98 Install");
    CHECK_EQ(GetDlgCtrlID(GetDlgItem(dialog, 109)), 109);
    CHECK(GetDlgItem(dialog, 999) == nullptr);

    // 8-point MS Sans Serif: 6 x 13 base units, so 4 x 8 dialog units are 6 x 13 pixels
    // (Wine's stand-in for the font is a pixel shorter).
    RECT unit = {0, 0, 4, 8};
    CHECK(MapDialogRect(dialog, &unit));
    CHECK_EQ(unit.right, 6L);
    TODO_WINE(CHECK_EQ(unit.bottom, 13L));
    const TemplateControl controls[] = {
        {1, {144, 177, 54, 16}},    // Install
        {101, {77, 110, 187, 12}},  // folder box
        {103, {77, 130, 173, 12}},  // StartUp box
        {108, {7, 15, 61, 138}},    // maker's logo
    };
    for (const TemplateControl& control : controls) {
        // Position and size are each scaled (and rounded) on their own.
        RECT mapped = control.units;
        MapDialogRect(dialog, &mapped);
        RECT expected = {mapped.left, mapped.top, mapped.left + mapped.right, mapped.top + mapped.bottom};
        RECT actual = ClientRectOf(dialog, control.id);
        if (!EqualRect(&actual, &expected))
            conformance::ReportFailure(__FILE__, __LINE__, "control " + std::to_string(control.id) + " at " +
                                       std::to_string(actual.left) + "," + std::to_string(actual.top) + " " +
                                       std::to_string(actual.right) + "," + std::to_string(actual.bottom));
    }
    RECT client;
    GetClientRect(dialog, &client);
    RECT size = {0, 0, 292, 201};
    MapDialogRect(dialog, &size);
    CHECK_EQ(client.right, size.right);
    CHECK_EQ(client.bottom, size.bottom);
    DestroyWindow(dialog);
}

CONFORMANCE_TEST(InstallerDialogItemMessages) {
    HWND dialog = CreateInstallerDialog();
    if (!dialog) return;
    // The StartUp box: BM_SETCHECK and BM_GETCHECK through the dialog.
    CHECK_EQ(SendDlgItemMessageA(dialog, 103, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    SendDlgItemMessageA(dialog, 103, BM_SETCHECK, BST_CHECKED, 0);
    CHECK_EQ(SendDlgItemMessageA(dialog, 103, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    // The folder box: text in and out, its length without the NUL.
    const char folder[] = "C:\\Program Files\\Vintrel\\Skyledger";
    CHECK_EQ(SendDlgItemMessageA(dialog, 101, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder)), LRESULT(TRUE));
    CHECK_EQ(SendDlgItemMessageA(dialog, 101, WM_GETTEXTLENGTH, 0, 0), LRESULT(sizeof folder - 1));
    char back[260] = "";
    CHECK_EQ(SendDlgItemMessageA(dialog, 101, WM_GETTEXT, sizeof back, reinterpret_cast<LPARAM>(back)),
             LRESULT(sizeof folder - 1));
    CHECK_EQ(back, folder);
    // The same text by SetDlgItemTextA and GetDlgItemTextA.
    CHECK(SetDlgItemTextA(dialog, 101, "C:\\Skyledger"));
    CHECK_EQ(GetDlgItemTextA(dialog, 101, back, sizeof back), 12u);
    CHECK_EQ(back, "C:\\Skyledger");
    // No such control: nothing is sent and 0 comes back.
    CHECK_EQ(SendDlgItemMessageA(dialog, 999, WM_GETTEXTLENGTH, 0, 0), LRESULT(0));
    // Neither a missing control nor a stale dialog takes the text; Wine leaves the error unset.
    SetLastError(0xdeadbeef);
    CHECK(!SetDlgItemTextA(dialog, 999, "x"));
    DWORD error = GetLastError();
    CHECK(error == ERROR_CONTROL_ID_NOT_FOUND || broken(error == 0xdeadbeef));
    DestroyWindow(dialog);
    SetLastError(0xdeadbeef);
    CHECK(!SetDlgItemTextA(dialog, 101, "x"));
    error = GetLastError();
    CHECK(error == ERROR_INVALID_WINDOW_HANDLE || broken(error == 0xdeadbeef));
}

CONFORMANCE_TEST(InstallerBitmapsLoadByName) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    struct Expected {
        const char* name;
        LONG width, height;
    };
    const Expected bitmaps[] = {{"vintlogo", 70, 217}, {"tesmaralogo", 191, 70}, {"vintbg", 128, 128}, {"VINTBGTC", 256, 256}};
    for (const Expected& expected : bitmaps) {
        HBITMAP bitmap = LoadBitmapA(instance, expected.name);
        CHECK(bitmap != nullptr);
        BITMAP info{};
        CHECK_EQ(GetObjectA(bitmap, sizeof info, &info), int(sizeof info));
        CHECK_EQ(info.bmWidth, expected.width);
        CHECK_EQ(info.bmHeight, expected.height);
        DeleteObject(bitmap);
    }
    SetLastError(0xdeadbeef);
    CHECK(LoadBitmapA(instance, "nosuchbitmap") == nullptr);
    CHECK_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));

    CHECK(LoadIconA(instance, "aamain") != nullptr);
    CHECK(LoadIconA(instance, "nosuchicon") == nullptr);
    CHECK(LoadCursorA(nullptr, IDC_ARROW) != nullptr);
}

CONFORMANCE_TEST(InstallerBitmapAsDibSectionKeepsItsColourTable) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The maker's logo: 8 bits, 256 greys; the backdrop tile: 4 bits, the 16 standard colours.
    struct Expected {
        const char* name;
        WORD bitsPerPixel;
        UINT colours;
        RGBQUAD second;
    };
    const Expected images[] = {{"vintlogo", 8, 256, {1, 1, 1, 0}}, {"vintbg", 4, 16, {0, 0, 0x80, 0}}};
    for (const Expected& expected : images) {
        HBITMAP image = static_cast<HBITMAP>(LoadImageA(instance, expected.name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        CHECK(image != nullptr);
        if (!image) continue;
        // A DIB section: its bits are reachable and keep the resource's depth.
        BITMAP info{};
        CHECK_EQ(GetObjectA(image, sizeof info, &info), int(sizeof info));
        CHECK(info.bmBits != nullptr);
        CHECK_EQ(info.bmBitsPixel, expected.bitsPerPixel);

        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, image);
        RGBQUAD table[256] = {};
        CHECK_EQ(GetDIBColorTable(memory, 0, 256, table), expected.colours);
        CHECK_EQ(table[1].rgbRed, expected.second.rgbRed);
        CHECK_EQ(table[1].rgbGreen, expected.second.rgbGreen);
        CHECK_EQ(table[1].rgbBlue, expected.second.rgbBlue);
        // What the installer's remap does: rewrite entries, read them back.
        RGBQUAD grey = {0xC0, 0xC0, 0xC0, 0};
        CHECK_EQ(SetDIBColorTable(memory, 1, 1, &grey), 1u);
        RGBQUAD back{};
        CHECK_EQ(GetDIBColorTable(memory, 1, 1, &back), 1u);
        CHECK_EQ(back.rgbRed, BYTE(0xC0));
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(image);
    }
    // Without LR_CREATEDIBSECTION the image is a device-dependent bitmap: no bits to reach.
    HBITMAP plain = static_cast<HBITMAP>(LoadImageA(instance, "vintbg", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    CHECK(plain != nullptr);
    BITMAP info{};
    CHECK_EQ(GetObjectA(plain, sizeof info, &info), int(sizeof info));
    CHECK(info.bmBits == nullptr);
    DeleteObject(plain);
}
