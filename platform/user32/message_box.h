// What the rest of the layer knows of a message box besides MessageBoxA.
#pragma once

namespace layer {

// The control that holds a message box's text, as on Windows (a screen reader reads it there).
constexpr int kMessageBoxTextId = 0xFFFF;

}  // namespace layer
