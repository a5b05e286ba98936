// The runtime: the programs the layer starts on a program's behalf (the Program
// Manager server, the opener its desktop entries run, the help viewer), kept
// together in one folder.
#pragma once

#include <string>

namespace layer {

// The folder of the runtime this program uses, "" when none is found: the
// folder of T98_PROGMAN, else this program's own folder, else the installation
// this program belongs to, else the installed runtime, else the build tree's
// when this program runs from that build. A folder counts when it holds the
// Program Manager server.
std::string RuntimeFolder();
// The host path of the runtime's program `name`, or "" when there is no runtime.
std::string RuntimeProgram(const std::string& name);

}  // namespace layer
