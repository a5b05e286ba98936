// The clipboard on a desktop that has one (X's CLIPBOARD selection): what this program
// sets is offered to every program of the desktop; what another program copied is read
// from it as Unicode text. Formats other than text stay with this program, as long as it
// holds the clipboard.
#include "platform/display/desktop_selections.h"
#include "platform/user32/clipboard/clipboard_store.h"
#include "platform/user32/clipboard/clipboard_text.h"

#include <memory>

namespace layer {
namespace {

class DesktopClipboardStore : public ClipboardStore {
public:
    explicit DesktopClipboardStore(DesktopSelections& selections) : selections_(selections) {}

    bool Publish(const ClipboardContents& contents) override {
        // Emptied, the clipboard is still ours: other programs then paste nothing, as on Windows.
        if (!selections_.Offer(DesktopSelection::Clipboard, ClipboardUtf8(contents).value_or(""))) return false;
        held_ = contents;
        return true;
    }

    ClipboardContents Read() override {
        if (selections_.Holds(DesktopSelection::Clipboard)) return held_;
        const std::optional<std::string> text = selections_.Request(DesktopSelection::Clipboard);
        return text ? ClipboardOfUtf8(*text) : ClipboardContents{};
    }

private:
    DesktopSelections& selections_;
    ClipboardContents held_;
};

}  // namespace

ClipboardStore& ActiveClipboardStore() {
    DesktopSelections* selections = DisplaySelections();
    if (!selections) return PrefixClipboardStore();
    // One store for each display opened: a display closed and opened again has new selections.
    static DesktopSelections* storeFor = nullptr;
    static std::unique_ptr<DesktopClipboardStore> store;
    if (storeFor != selections) {
        store = std::make_unique<DesktopClipboardStore>(*selections);
        storeFor = selections;
    }
    return *store;
}

}  // namespace layer
