// The prefix's file types on the desktop: each extension under HKEY_CLASSES_ROOT
// that names a registered type (other than the system's own, which the runtime
// opens) becomes a MIME type of the prefix's shared-mime-info
// package, with the type's name as its comment and its DefaultIcon as its icon.
#pragma once

#include "tools/progman/desktop_folders.h"

#include <string>
#include <vector>

struct RegisteredFileType {
    std::string extension;    // ".Tesm"
    std::string description;  // the type's name, else its key
    std::string defaultIcon;  // "path,index" as registered, or ""
};

std::vector<RegisteredFileType> RegisteredFileTypes();

// The MIME type an extension is published as: "application/x-t98-" and the extension in lower case.
std::string MimeTypeOf(const std::string& extension);

// Brings <dataHome>/mime/packages/<tag>.xml in line with the registry (removed when no
// type is left) and runs update-mime-database when it changed. True when it changed.
bool PublishFileTypes(const DesktopFolders& desktop);
