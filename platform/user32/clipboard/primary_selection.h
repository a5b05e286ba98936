// The desktop's primary selection: what is selected in any program, pasted with the middle
// button. Nothing happens on a display without a desktop.
#pragma once

#include <optional>
#include <string>

namespace layer {

// Offers ANSI text as the primary selection.
void OfferPrimarySelection(const std::string& ansi);
// The primary selection's text in ANSI (best fit for what the code page lacks); nothing
// when no program has a selection or it did not answer in time.
std::optional<std::string> PrimarySelectionText();

}  // namespace layer
