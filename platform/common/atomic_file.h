// Replacing a host file whole: a reader sees the old text or the new one, never a part.
#pragma once

#include <sys/types.h>

#include <string>

namespace layer {

// How the name of a temporary file beside its target ends until it is renamed over it.
constexpr char kAtomicWriteSuffix[] = ".tmp";

// Whether a replaced file must survive a power cut: records of running processes need not, as
// nothing that wrote them outlives one.
enum class Durability { Synced, ForThisBootOnly };

// Writes text to a new file beside path, named path + "." + pid-count + kAtomicWriteSuffix, and
// renames it over path (two writers at once each leave a whole text; the last rename wins);
// on failure the temporary is removed and path is left as it was. Synced, both the text and the
// rename are on the disk when it returns true.
bool WriteFileAtomically(const std::string& path, const std::string& text, mode_t mode,
                         Durability durability = Durability::Synced);

// Makes what was last created, renamed or removed in the folder that holds path durable (fsync of
// that folder); a final slash of path is no part of the name.
bool SyncFolderOf(const std::string& path);

}  // namespace layer
