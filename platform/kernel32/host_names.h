// File names between Windows and the host: the host name of a file is the UTF-8
// form of its Windows (ANSI) name, as under Wine. A host name that is not valid
// UTF-8 (written by an older program, or this layer before it spoke UTF-8) is
// read as Windows-1252 bytes, so it still lists, opens and round-trips.
#pragma once

#include <string>

namespace layer {

std::string HostNameFromWindows(const std::string& ansiName);
std::string WindowsNameFromHost(const std::string& hostName);
// True when the host name fits the Windows name or pattern ('*' any run, '?' one
// character, "*.*" everything) without regard to letter case, as Windows compares
// names: a name listed by FindFirstFileA finds its file again.
bool HostNameMatches(const std::string& hostName, const std::string& ansiPattern);

}  // namespace layer
