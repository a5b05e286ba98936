// Text the desktop's programs share: the clipboard and the primary selection (what is
// selected, pasted with the middle button). Offered text is served from the display's
// event stream for as long as this program holds the selection.
#pragma once

#include <optional>
#include <string>

namespace layer {

enum class DesktopSelection { Clipboard, Primary };

class DesktopSelections {
public:
    virtual ~DesktopSelections() = default;
    // Makes this program the selection's holder, with UTF-8 text; false when the desktop refused.
    virtual bool Offer(DesktopSelection which, const std::string& utf8) = 0;
    // True while this program's offer stands (no other program has taken the selection since).
    virtual bool Holds(DesktopSelection which) const = 0;
    // The selection's text as UTF-8, from whichever program holds it; nothing when none does
    // or it did not answer in time.
    virtual std::optional<std::string> Request(DesktopSelection which) = 0;
    // As the program ends: the clipboard's text is handed to the desktop's clipboard manager,
    // where one runs, so that it outlives the program (waits a bounded time for the manager).
    virtual void SaveClipboard() = 0;
};

// The open display's selections, or nullptr on a display without a desktop (headless).
DesktopSelections* DisplaySelections();

}  // namespace layer
