// Roles, names and states of the standard controls as a screen reader gets them,
// and the object paths that name windows on the bus.
#include "platform/oleacc/accessible_tree.h"
#include "platform/oleacc/standard_accessibles.h"
#include "unit/controls/control_host.h"

#include <string>

using layer::AccessibleRole;
using layer::StateBit;

namespace {

class StandardAccessiblesTest : public ControlHostTest {};

bool Has(HWND hwnd, layer::AccessibleState state) { return (layer::StatesOf(hwnd) & StateBit(state)) != 0; }

TEST_F(StandardAccessiblesTest, RolesAndNamesFollowClassStyleAndText) {
    struct Case {
        const char* className;
        const char* text;
        DWORD style;
        AccessibleRole role;
        const char* name;
    } cases[] = {
        {"BUTTON", "&Install >", BS_PUSHBUTTON, AccessibleRole::PushButton, "Install >"},
        {"BUTTON", "OK", BS_DEFPUSHBUTTON, AccessibleRole::PushButton, "OK"},
        {"BUTTON", "Show &Icon", BS_AUTOCHECKBOX, AccessibleRole::CheckBox, "Show Icon"},
        {"STATIC", "Fish && &Chips&", SS_LEFT, AccessibleRole::Label, "Fish & Chips"},
        {"STATIC", "A&B", SS_LEFT | SS_NOPREFIX, AccessibleRole::Label, "A&B"},
        {"STATIC", "", SS_ICON, AccessibleRole::Image, ""},
        {"STATIC", "", SS_ETCHEDHORZ, AccessibleRole::Separator, ""},
    };
    int id = 100;
    for (const Case& c : cases) {
        HWND control = AddControl(c.className, c.text, c.style, RECT{10, 10, 100, 30}, id++);
        EXPECT_EQ(layer::RoleOf(control), c.role) << c.text;
        EXPECT_EQ(layer::NameOf(control), c.name) << c.text;
    }
    EXPECT_EQ(layer::RoleOf(host), AccessibleRole::Frame);
}

// Windows names an edit box by the nearest shown window before it in the tab order, when
// that is a static text; a hidden one is passed over, any other control ends the search.
TEST_F(StandardAccessiblesTest, AnEditIsNamedByTheShownLabelBeforeIt) {
    AddControl("STATIC", "&Folder:", SS_LEFT, RECT{10, 10, 100, 30}, 1);
    HWND hidden = AddControl("STATIC", "Progress", SS_LEFT, RECT{10, 10, 100, 30}, 2);
    ShowWindow(hidden, SW_HIDE);
    HWND edit = AddControl("EDIT", "C:\\Tesmara", WS_BORDER, RECT{10, 40, 200, 60}, 3);
    EXPECT_EQ(layer::RoleOf(edit), AccessibleRole::Entry);
    EXPECT_EQ(layer::NameOf(edit), "Folder:");

    AddControl("BUTTON", "Go", BS_PUSHBUTTON, RECT{10, 70, 60, 90}, 4);
    HWND second = AddControl("EDIT", "", WS_BORDER, RECT{10, 100, 200, 120}, 5);
    EXPECT_EQ(layer::NameOf(second), "");
}

TEST_F(StandardAccessiblesTest, StatesFollowTheWindowAndTheControl) {
    HWND button = AddControl("BUTTON", "Install", BS_PUSHBUTTON, RECT{10, 10, 100, 30}, 1);
    HWND box = AddControl("BUTTON", "Tick", BS_AUTOCHECKBOX, RECT{10, 40, 100, 60}, 2);
    HWND edit = AddControl("EDIT", "", WS_BORDER | ES_READONLY, RECT{10, 70, 200, 90}, 3);
    HWND label = AddControl("STATIC", "Text", SS_LEFT, RECT{10, 100, 100, 120}, 4);

    EXPECT_TRUE(Has(button, layer::kStateEnabled) && Has(button, layer::kStateSensitive));
    EXPECT_TRUE(Has(button, layer::kStateFocusable));
    EXPECT_FALSE(Has(label, layer::kStateFocusable));
    EnableWindow(button, FALSE);
    EXPECT_FALSE(Has(button, layer::kStateEnabled) || Has(button, layer::kStateSensitive));

    EXPECT_FALSE(Has(box, layer::kStateChecked));
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(Has(box, layer::kStateChecked) && Has(box, layer::kStateCheckable));

    EXPECT_FALSE(Has(edit, layer::kStateEditable));
    EXPECT_TRUE(Has(edit, layer::kStateSingleLine));
    SetFocus(edit);
    EXPECT_TRUE(Has(edit, layer::kStateFocused));
    EXPECT_FALSE(Has(box, layer::kStateFocused));

    // Visible is the window's own flag, showing also needs every ancestor shown.
    EXPECT_TRUE(Has(label, layer::kStateVisible) && Has(label, layer::kStateShowing));
    ShowWindow(host, SW_HIDE);
    EXPECT_TRUE(Has(label, layer::kStateVisible));
    EXPECT_FALSE(Has(label, layer::kStateShowing));
}

// A "#32770" window holding the message text (id 0xFFFF) is a message box: an alert.
TEST_F(StandardAccessiblesTest, AMessageBoxIsAnAlertAndOtherDialogsAreDialogs) {
    HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", "Installer Error", WS_POPUP | WS_CAPTION, 0, 0, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(layer::RoleOf(dialog), AccessibleRole::Dialog);
    CreateWindowExA(0, "STATIC", "Please Enter the Folder", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, dialog,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(0xFFFF)), nullptr, nullptr);
    EXPECT_EQ(layer::RoleOf(dialog), AccessibleRole::Alert);
    EXPECT_EQ(layer::NameOf(dialog), "Installer Error");
    DestroyWindow(dialog);
}

TEST_F(StandardAccessiblesTest, PathsNameLiveWindowsOnly) {
    HWND button = AddControl("BUTTON", "Install", BS_PUSHBUTTON, RECT{10, 10, 100, 30}, 1);
    layer::AccessibleNode node = nullptr;
    ASSERT_TRUE(layer::NodeAt(layer::PathOf(button).c_str(), &node));
    EXPECT_EQ(node, button);
    ASSERT_TRUE(layer::NodeAt(layer::PathOf(nullptr).c_str(), &node));
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(layer::ParentOf(button), host);
    EXPECT_EQ(layer::ParentOf(host), nullptr);

    const std::string stale = layer::PathOf(button);
    DestroyWindow(button);
    for (const std::string& path : {stale, std::string("/org/a11y/atspi/accessible/0"),
                                    std::string("/org/a11y/atspi/accessible/12x"),
                                    std::string("/org/a11y/atspi/accessible/99999999999999999999999"),
                                    std::string("/org/a11y/atspi/accessible/"), std::string("/elsewhere/1")})
        EXPECT_FALSE(layer::NodeAt(path.c_str(), &node)) << path;
}

}  // namespace
