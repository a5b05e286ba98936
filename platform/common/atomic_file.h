// Replacing a host file whole: a reader sees the old text or the new one, never a part.
#pragma once

#include <sys/types.h>

#include <string>

namespace layer {

// What the temporary file beside the target is named with until it is renamed over it.
constexpr char kAtomicWriteSuffix[] = ".tmp";

// Whether a replaced file must survive a power cut: records of running processes need not, as
// nothing that wrote them outlives one.
enum class Durability { Synced, ForThisBootOnly };

// Writes text to path + kAtomicWriteSuffix (never through a symbolic link) and renames it over path;
// on failure the temporary is removed and path is left as it was. Synced, both the text and the
// rename are on the disk when it returns true.
bool WriteFileAtomically(const std::string& path, const std::string& text, mode_t mode,
                         Durability durability = Durability::Synced);

// Makes what was last created, renamed or removed in the folder that holds path durable (fsync of
// that folder); a final slash of path is no part of the name.
bool SyncFolderOf(const std::string& path);

}  // namespace layer
