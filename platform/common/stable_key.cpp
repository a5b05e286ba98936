/*
 * Hashes a text with FNV-1a at 32 or 64 bits and prints the hash as zero-padded lower-case hex.
 * CanonicalHostPath resolves a path first, so that different spellings of one folder hash alike.
 */
#include "platform/common/stable_key.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace layer {
namespace {

template <typename Word>
Word Fnv1a(const std::string& text, Word offsetBasis, Word prime) {
    Word hash = offsetBasis;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= prime;
    }
    return hash;
}

std::string Hex(uint64_t value, int digits) {
    char text[17];
    // The "%0*" form pads to the given width; 17 bytes hold 16 hex digits and the terminating NUL.
    snprintf(text, sizeof text, "%0*" PRIx64, digits, value);
    return text;
}

}  // namespace

std::string StableKey32(const std::string& text) {
    return Hex(Fnv1a<uint32_t>(text, 2166136261u, 16777619u), 8);
}

std::string StableKey64(const std::string& text) {
    return Hex(Fnv1a<uint64_t>(text, 1469598103934665603ull, 1099511628211ull), 16);
}

std::string CanonicalHostPath(const std::string& path) {
    // realpath with a null buffer allocates the result, which is released with free after it is
    // copied.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string result(real);
    free(real);
    return result;
}

}  // namespace layer
