// What DialogBox and MessageBox share: the owner disabled while they are up, and
// a message loop that runs until they are answered.
#pragma once

#include "platform/win32.h"

#include <functional>

namespace layer {

// The top-level window that holds owner, which owns a modal window; nullptr for none.
HWND ModalOwnerOf(HWND owner);

// The top-level window that holds owner, disabled for as long as this lives. An owner
// that was disabled already keeps that state. Restore enables it again; do that before
// the modal window goes, so that activation returns to the owner.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner);
    ~DisabledOwner() { Restore(); }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

    HWND TopLevel() const { return topLevel_; }
    void Restore();

private:
    HWND topLevel_ = nullptr;
    bool disabled_ = false;
};

// Runs the thread's messages, all windows' included, until answered() or modal is gone.
// Sent messages, other processes' too, are answered while it waits. takeKey sees each
// posted message first and returns true when it handled it (the dialog's keys). WM_QUIT
// ends the loop and is posted again for the program's own loop.
void RunModalLoop(HWND modal, const std::function<bool()>& answered, const std::function<bool(MSG&)>& takeKey);

// To be called when modal is answered: an answer can come in a message sent from another
// process, handled while the loop waits for posted ones, so a posted WM_NULL wakes the
// loop to see it.
void WakeModalLoop(HWND modal);

}  // namespace layer
