// RegisterClassA and friends: the process's window classes.
#include "platform/user32/controls/control_classes.h"
#include "platform/user32/window_class_registry.h"
#include "platform/user32/window_internal.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace layer {

const char kDialogClassName[] = "#32770";

namespace {

constexpr int kMaxExtraBytes = 4096;

// The process's classes by atom and by name (folded to lower case, as names match without regard to case).
struct ClassTable {
    std::map<ATOM, std::unique_ptr<WindowClass>> byAtom;
    std::unordered_map<std::string, WindowClass*> byName;
    unsigned lowestMaybeFree = MAXINTATOM;  // no atom below it is free
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

std::string Folded(const char* name) {
    std::string folded(name);
    for (char& ch : folded) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    return folded;
}

WindowClass* Lookup(LPCSTR name) {
    ClassTable& table = Classes();
    if (IS_INTRESOURCE(name)) {
        auto found = table.byAtom.find(LOWORD(name));
        return found == table.byAtom.end() ? nullptr : found->second.get();
    }
    auto found = table.byName.find(Folded(name));
    return found == table.byName.end() ? nullptr : found->second;
}

// Class atoms live above the integer atoms, in MAXINTATOM..0xFFFF, as on Windows:
// the lowest one free, or 0 when all are taken.
ATOM FreeClassAtom() {
    ClassTable& table = Classes();
    while (table.lowestMaybeFree <= 0xFFFF && table.byAtom.count(static_cast<ATOM>(table.lowestMaybeFree)))
        ++table.lowestMaybeFree;
    return table.lowestMaybeFree <= 0xFFFF ? static_cast<ATOM>(table.lowestMaybeFree) : 0;
}

void RegisterSystemClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterControlClasses();
    WNDCLASSA dialog = {};
    dialog.lpfnWndProc = DefDlgProcA;
    dialog.cbWndExtra = DLGWINDOWEXTRA;
    dialog.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    dialog.lpszClassName = kDialogClassName;
    RegisterClassA(&dialog);
}

}  // namespace

WindowClass* FindWindowClass(LPCSTR name) {
    RegisterSystemClasses();
    if (!name) return nullptr;
    return Lookup(name);
}

}  // namespace layer

using namespace layer;

ATOM WINAPI RegisterClassA(const WNDCLASSA* wndClass) {
    // A program's first class connects it to the display, so the screen's metrics are the display's from here on.
    Wm();
    if (!wndClass || !wndClass->lpszClassName || IS_INTRESOURCE(wndClass->lpszClassName) ||
        !*wndClass->lpszClassName || wndClass->cbClsExtra < 0 || wndClass->cbWndExtra < 0 ||
        wndClass->cbClsExtra > kMaxExtraBytes || wndClass->cbWndExtra > kMaxExtraBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (Lookup(wndClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = wndClass->lpszClassName;
    c->style = wndClass->style;
    c->proc = wndClass->lpfnWndProc;
    c->windowExtraBytes = wndClass->cbWndExtra;
    c->classExtra.assign(static_cast<size_t>(wndClass->cbClsExtra), 0);
    c->instance = wndClass->hInstance;
    c->icon = wndClass->hIcon;
    c->cursor = wndClass->hCursor;
    c->background = wndClass->hbrBackground;
    ATOM atom = FreeClassAtom();
    if (!atom) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    c->atom = atom;
    Classes().byName[Folded(c->name.c_str())] = c.get();
    Classes().byAtom[atom] = std::move(c);
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
    WindowClass* c = FindWindowClass(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (c->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    ClassTable& table = Classes();
    const ATOM atom = c->atom;
    table.lowestMaybeFree = std::min<unsigned>(table.lowestMaybeFree, atom);
    table.byName.erase(Folded(c->name.c_str()));
    table.byAtom.erase(atom);  // c goes with it
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wndClass) {
    WindowClass* c = FindWindowClass(className);
    if (!c || !wndClass) {
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wndClass->style = c->style;
    wndClass->lpfnWndProc = c->proc;
    wndClass->cbClsExtra = static_cast<int>(c->classExtra.size());
    wndClass->cbWndExtra = c->windowExtraBytes;
    wndClass->hInstance = c->instance;
    wndClass->hIcon = c->icon;
    wndClass->hCursor = c->cursor;
    wndClass->hbrBackground = c->background;
    wndClass->lpszMenuName = nullptr;
    wndClass->lpszClassName = c->name.c_str();
    return c->atom;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR name, int size) {
    Window* w = CheckedWindow(hwnd);
    if (!w) return 0;
    if (!name || size <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& text = w->windowClass->name;
    int n = static_cast<int>(text.size()) < size - 1 ? static_cast<int>(text.size()) : size - 1;
    text.copy(name, static_cast<size_t>(n));
    name[n] = '\0';
    return n;
}
