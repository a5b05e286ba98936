#!/usr/bin/python3
"""A screen reader's view of the installer over AT-SPI2 (pyatspi): reads the tree,
follows the events, and drives the install through the accessibility interfaces.

Usage: accessibility_client.py APP_NAME DEST_FOLDER   (exit status: the number of failures)
"""
import sys
import time

import pyatspi
from gi.repository import GLib

app_name, dest_folder = sys.argv[1], sys.argv[2]
failures = 0
events = []
context = GLib.MainContext.default()

TITLE = "Vintrel Software - Tesmara 98 Install"
WELCOME = ("Welcome to the Tesmara 98 Skyledger Install program. Please select the install folder "
           "and the options you wish, then click the Install button.")
STARTUP = "Show Tesmara Taskbar Icon at System Startup"
EMPTY_FOLDER = "Please Enter the Folder to Install Tesmara Into"
SUCCESS = "Installed Successfully - Click Finish to Start Tesmara"


def check(what, condition):
    global failures
    print(("ok: " if condition else "FAILED: ") + what, flush=True)
    if not condition:
        failures += 1
    return condition


def pump():
    while context.iteration(False):
        pass


def eventually(predicate, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        result = predicate()
        if result:
            return result
        time.sleep(0.02)
    return None


def same(a, b):
    return a is not None and b is not None and a.path == b.path


def event_seen(kind, source, detail1=None, any_data=None):
    def found():
        for e in events:
            if e.type == kind and same(e.source, source) and (detail1 is None or e.detail1 == detail1) and \
                    (any_data is None or e.any_data == any_data):
                return e
        return None
    return eventually(found)


def has(accessible, state):
    return accessible.getState().contains(state)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def by_role(parent, role):
    return [c for c in children(parent) if c.getRole() == role]


def show_tree(accessible, depth=0):
    states = [pyatspi.stateToString(s) for s in (pyatspi.STATE_CHECKED, pyatspi.STATE_FOCUSED,
                                                 pyatspi.STATE_SHOWING, pyatspi.STATE_ENABLED)
              if has(accessible, s)]
    line = "  " * depth + f"{accessible.getRoleName()} \"{accessible.name}\" [{' '.join(states)}]"
    if accessible.getRole() == pyatspi.ROLE_ENTRY:
        line += f" text=\"{accessible.queryText().getText(0, -1)}\""
    print(line)
    for child in children(accessible):
        show_tree(child, depth + 1)


pyatspi.Registry.registerEventListener(
    events.append, "focus:", "object:state-changed", "object:property-change:accessible-name",
    "object:text-changed", "object:text-caret-moved", "object:children-changed")

desktop = pyatspi.Registry.getDesktop(0)
app = eventually(lambda: next((a for a in children(desktop) if a and a.name == app_name), None), 30)
if not check(f"the application \"{app_name}\" is on the desktop", app):
    sys.exit(1)
dialog = eventually(lambda: next((w for w in by_role(app, pyatspi.ROLE_DIALOG) if w.name == TITLE), None))
if not check("the dialog is a dialog named by its caption", dialog):
    sys.exit(1)
print("--- the tree a screen reader reads ---")
show_tree(app)
print("---")

buttons = by_role(dialog, pyatspi.ROLE_PUSH_BUTTON)
check("three push buttons: Readme, Install >, Cancel", [b.name for b in buttons] == ["Readme", "Install >", "Cancel"])
install, cancel = buttons[1], buttons[2]
check("push buttons click", all(b.queryAction().getName(0) == "click" for b in buttons))
box = next(iter(by_role(dialog, pyatspi.ROLE_CHECK_BOX)), None)
check("the check box, named and checked", box and box.name == STARTUP and has(box, pyatspi.STATE_CHECKED))
entry = next(iter(by_role(dialog, pyatspi.ROLE_ENTRY)), None)
check("the folder box is an entry holding the default folder",
      entry and entry.queryText().getText(0, -1).startswith("C:\\"))
check("the folder box is named by the text before it", entry and entry.name == WELCOME)
check("the folder box has the focus", entry and has(entry, pyatspi.STATE_FOCUSED))
labels = by_role(dialog, pyatspi.ROLE_LABEL)
check("the welcome text is a label", any(l.name == WELCOME for l in labels))
disk = next((l for l in labels if l.name.startswith("Total Disk Space Used:")), None)
check("the disk-space line is a label", disk)
extents = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check(f"the dialog's extents are on the screen ({extents.x}, {extents.y}, {extents.width} x {extents.height})",
      extents.width > 300 and extents.height > 200 and extents.x >= 0 and extents.y >= 0)

# Focus moves as a screen reader's user moves it.
box.queryComponent().grabFocus()
check("focus moves to the check box", event_seen("object:state-changed:focused", box, 1))
check("the folder box loses the focus", event_seen("object:state-changed:focused", entry, 0))
install.queryComponent().grabFocus()
check("focus moves to Install", event_seen("focus:", install))

# The check box toggles through its action; the disk-space line follows.
box.queryAction().doAction(0)
check("click clears the check box", event_seen("object:state-changed:checked", box, 0))
check("the disk-space line is renamed",
      event_seen("object:property-change:accessible-name", disk, any_data="Total Disk Space Used: 2477K     "))

# An empty folder: the error box comes as an alert, and goes with OK.
entry.queryEditableText().setTextContents("")
check("the folder box reports its text deleted", event_seen("object:text-changed:delete", entry))
install.queryAction().doAction(0)
check("the message box is added to the application", event_seen("object:children-changed:add", app))
alert = eventually(lambda: next(iter(by_role(app, pyatspi.ROLE_ALERT)), None))
if check("the message box is an alert", alert):
    check("the alert is named by its caption", alert.name == "Installer Error")
    check("the alert holds the message text", any(l.name == EMPTY_FOLDER for l in by_role(alert, pyatspi.ROLE_LABEL)))
    check("the dialog is disabled while the alert is up", event_seen("object:state-changed:enabled", dialog, 0))
    check("the check box is no longer showing", event_seen("object:state-changed:showing", box, 0))
    ok = next((b for b in by_role(alert, pyatspi.ROLE_PUSH_BUTTON) if b.name == "OK"), None)
    check("the alert's OK is the default button", ok and has(ok, pyatspi.STATE_IS_DEFAULT))
    ok.queryAction().doAction(0)
    check("OK removes the message box", event_seen("object:children-changed:remove", app))
    check("the dialog is enabled again", event_seen("object:state-changed:enabled", dialog, 1))

# A folder set through EditableText, the caret moved through Text, then the install.
entry.queryEditableText().setTextContents(dest_folder)
check("the folder box reports the inserted text", event_seen("object:text-changed:insert", entry, 0, dest_folder))
entry.queryText().setCaretOffset(3)
check("the caret move is reported", event_seen("object:text-caret-moved", entry, 3))
message = next(l for l in labels if l.name == WELCOME)
install.queryAction().doAction(0)
check("the status text is followed to \"Installed Successfully\"",
      event_seen("object:property-change:accessible-name", message, any_data=SUCCESS))
check("the status text shows again", event_seen("object:state-changed:showing", message, 1))
check("Cancel becomes Finish", event_seen("object:property-change:accessible-name", cancel, any_data="Finish"))
check("Install is disabled", event_seen("object:state-changed:enabled", install, 0))
print("--- the finished dialog ---")
show_tree(dialog)
sys.exit(failures)
