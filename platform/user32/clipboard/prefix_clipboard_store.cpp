// The clipboard shared by the processes of one prefix: a file in the prefix's runtime
// folder, replaced by rename so that a reader sees one whole publication or the one
// before. It stays when its program ends, as copied text does on Windows, until the
// user's runtime folder goes at logout.
#include "platform/common/atomic_file.h"
#include "platform/common/regular_file.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/user32/clipboard/clipboard_store.h"

#include <fcntl.h>
#include <optional>

namespace layer {
namespace {

constexpr char kMagic[] = "T98CLIP1";
constexpr size_t kMaxFileBytes = 64u << 20;  // refuse to read a larger file into memory

std::string Serialize(const ClipboardContents& contents) {
    std::string out = std::string(kMagic) + ' ' + std::to_string(contents.textSource) + '\n';
    for (const auto& [format, bytes] : contents.formats)
        out += std::to_string(format) + ' ' + std::to_string(bytes.size()) + '\n' + bytes;
    return out;
}

// Reads a decimal number ended by `end` at *pos; false when there is none.
bool ReadNumber(const std::string& text, size_t* pos, char end, unsigned long long* value) {
    size_t start = *pos;
    *value = 0;
    while (*pos < text.size() && text[*pos] >= '0' && text[*pos] <= '9' && *pos - start < 12)
        *value = *value * 10 + static_cast<unsigned>(text[(*pos)++] - '0');
    if (*pos == start || *pos >= text.size() || text[*pos] != end) return false;
    ++*pos;
    return true;
}

std::optional<ClipboardContents> Parse(const std::string& text) {
    const std::string magic = std::string(kMagic) + ' ';
    if (text.compare(0, magic.size(), magic) != 0) return std::nullopt;
    size_t pos = magic.size();
    unsigned long long source = 0;
    if (!ReadNumber(text, &pos, '\n', &source)) return std::nullopt;
    ClipboardContents contents;
    contents.textSource = static_cast<UINT>(source);
    while (pos < text.size()) {
        unsigned long long format = 0, length = 0;
        if (!ReadNumber(text, &pos, ' ', &format) || !ReadNumber(text, &pos, '\n', &length)) return std::nullopt;
        if (length > text.size() - pos) return std::nullopt;
        contents.formats[static_cast<UINT>(format)] = text.substr(pos, length);
        pos += length;
    }
    return contents;
}

class PrefixStore : public ClipboardStore {
public:
    bool Publish(const ClipboardContents& contents) override {
        const std::string& folder = PrefixRuntimeFolder();
        if (folder.empty()) {
            local_ = contents;  // no shared folder: the clipboard is this process's own
            return true;
        }
        // Nothing that wrote it outlives a reboot, and neither does the runtime folder.
        return WriteFileAtomically(folder + "/clipboard", Serialize(contents), 0600, Durability::ForThisBootOnly);
    }

    ClipboardContents Read() override {
        const std::string& folder = PrefixRuntimeFolder();
        if (folder.empty()) return local_;
        std::string text;
        std::optional<ClipboardContents> contents;
        if (ReadRegularFile(AT_FDCWD, folder + "/clipboard", kMaxFileBytes, &text)) contents = Parse(text);
        return contents ? *contents : ClipboardContents{};
    }

private:
    ClipboardContents local_;
};

}  // namespace

ClipboardStore& PrefixClipboardStore() {
    static PrefixStore store;
    return store;
}

}  // namespace layer
