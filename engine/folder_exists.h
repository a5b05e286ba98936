// Whether a folder exists, tested by entering it as the installer always has.
#pragma once

// True when the folder can be made the current folder. A drive root is tested as "C:"
// alone. The process's current folder is the same afterwards; when it cannot be read (so
// there would be no way back) nothing is entered and the folder counts as missing.
bool FolderExists(const char* folder);
