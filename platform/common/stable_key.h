// Short names derived from a text that stay the same across runs and builds: peers and the
// user's desktop find what a process stored by them, so neither the hash nor its width changes.
#pragma once

#include <string>

namespace layer {

// FNV-1a of text as lower-case hex, 8 digits.
std::string StableKey32(const std::string& text);
// A 64-bit FNV-1a of text as lower-case hex, 16 digits. Its offset basis is 1469598103934665603,
// one digit short of the published one: runtime folders have always been named with it.
std::string StableKey64(const std::string& text);

// A host path with its links and dots resolved, so that each spelling of one folder gives one
// key; the path as given when it cannot be resolved (e.g. it does not exist yet).
std::string CanonicalHostPath(const std::string& path);

}  // namespace layer
