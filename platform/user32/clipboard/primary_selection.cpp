/*
 * Carries text between an edit's ANSI and the desktop's UTF-8 primary selection; when there are no
 * display selections, offering does nothing and reading gives nothing.
 */
#include "platform/user32/clipboard/primary_selection.h"

#include "platform/common/ansi_text.h"
#include "platform/display/desktop_selections.h"

namespace layer {

void OfferPrimarySelection(const std::string& ansi) {
    if (DesktopSelections* selections = DisplaySelections())
        selections->Offer(DesktopSelection::Primary, Utf8FromAnsi(ansi));
}

std::optional<std::string> PrimarySelectionText() {
    DesktopSelections* selections = DisplaySelections();
    if (!selections) return std::nullopt;
    const std::optional<std::string> utf8 = selections->Request(DesktopSelection::Primary);
    if (!utf8) return std::nullopt;
    return AnsiFromUtf8(*utf8);
}

}  // namespace layer
