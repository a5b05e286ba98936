// The Program Manager started on demand: a program that opens a conversation
// with "PROGMAN" finds the shell there, as on Windows, where it always runs.
#pragma once

#include <string>

namespace layer {
namespace dde {

// True for the service the Program Manager answers, in any letter case.
bool IsProgramManagerService(const std::string& service);
// Starts the prefix's Program Manager server (the profile's T98_PROGMAN, else
// the runtime's) and waits, bounded, until a Program Manager serves, answering
// other processes and taking its windows' events meanwhile. False when starting
// is turned off, the program is missing, or none
// serves in time.
bool StartProgramManager();

}  // namespace dde
}  // namespace layer
