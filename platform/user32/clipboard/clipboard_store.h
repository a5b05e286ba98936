// Where the clipboard's contents live between programs: one small interface, so that
// the prefix's shared file can give way to a desktop's own clipboard.
#pragma once

#include "platform/win32.h"

#include <map>
#include <string>

namespace layer {

struct ClipboardContents {
    std::map<UINT, std::string> formats;  // the bytes each format was set with
    UINT textSource = 0;                  // the first text format set: the others are made from it
};

class ClipboardStore {
public:
    virtual ~ClipboardStore() = default;
    // Replaces what the store holds, whole; false when it could not.
    virtual bool Publish(const ClipboardContents& contents) = 0;
    // What was last published, by any process; empty when nothing was or it cannot be read.
    virtual ClipboardContents Read() = 0;
};

// The store every clipboard call of this process uses: the desktop's clipboard where the
// display has one, else the prefix's.
ClipboardStore& ActiveClipboardStore();
// The clipboard shared by the processes of a prefix, kept in its runtime folder.
ClipboardStore& PrefixClipboardStore();

}  // namespace layer
