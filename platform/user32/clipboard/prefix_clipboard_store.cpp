// The clipboard shared by the processes of one prefix: a file in the prefix's runtime
// folder, replaced by rename so that a reader sees one whole publication or the one
// before. It stays when its program ends, as copied text does on Windows, until the
// user's runtime folder goes at logout.
#include "platform/ipc/runtime_folder.h"
#include "platform/user32/clipboard/clipboard_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> ReadAll(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string text;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= kMaxFileBytes;
    char buffer[65536];
    while (ok) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        ok = text.size() <= kMaxFileBytes;
    }
    close(fd);
    if (!ok) return std::nullopt;
    return text;
}

class PrefixStore : public ClipboardStore {
public:
    bool Publish(const ClipboardContents& contents) override {
        const std::string& folder = PrefixRuntimeFolder();
        if (folder.empty()) {
            local_ = contents;  // no shared folder: the clipboard is this process's own
            return true;
        }
        // A temporary of its own per writer, so that two processes copying at once never mix.
        std::string temporary = folder + "/clipboard.XXXXXX";
        int fd = mkstemp(temporary.data());
        if (fd < 0) return false;
        bool ok = WriteAll(fd, Serialize(contents));
        ok = close(fd) == 0 && ok;
        if (ok && rename(temporary.c_str(), (folder + "/clipboard").c_str()) == 0) return true;
        unlink(temporary.c_str());
        return false;
    }

    ClipboardContents Read() override {
        const std::string& folder = PrefixRuntimeFolder();
        if (folder.empty()) return local_;
        std::optional<std::string> text = ReadAll(folder + "/clipboard");
        std::optional<ClipboardContents> contents = text ? Parse(*text) : std::nullopt;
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
