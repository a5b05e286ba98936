// The events a screen reader follows, made from the window manager's WinEvents:
// each raised event marks its window, and from the message loop the bridge
// compares what each marked window shows now with what it showed before.
#pragma once

namespace layer {

void StartAccessibleEvents();

}  // namespace layer
