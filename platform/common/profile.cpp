/*
 * Builds one process-wide Profile from the T98_* environment variables on first use and keeps it
 * in a function-local static that CurrentProfile, SetProfile, ReloadProfileFromEnvironment and
 * FaultEnabled all share. Each Parse helper checks its variable and writes into the profile only
 * when the text is well formed, so a bad value leaves the default in place. Relative paths are
 * made absolute against the current folder at the time they are read.
 */
#include "platform/common/profile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace layer {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Uses $HOME, then the password entry of the real user, then /tmp when neither gives a folder.
std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "/tmp";
}

// A relative prefix is fixed against the start-up folder, since the program
// changes its current folder later.
std::string Absolute(const std::string& path) {
    // An empty path stays empty, so an unset variable can still be told apart from a set one. When
    // getcwd fails, the path comes back still relative.
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

bool ParseUnsigned(const std::string& text, unsigned long long max, unsigned long long* out) {
    if (text.empty()) return false;
    int base = 10;
    const char* digits = text.c_str();
    // A "0x" prefix switches to base 16, so "0x1F" gives 31. A bare "0x" is not taken as a prefix:
    // strtoull reads the 0, stops at the x, and the text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        digits += 2;
    }
    // strtoull would accept leading spaces and a sign, wrapping "-1" to its largest value;
    // requiring a hex digit first refuses both.
    if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(digits, &end, base);
    if (errno != 0 || *end != '\0' || value > max) return false;
    *out = value;
    return true;
}

void ParseScreen(const std::string& text, Profile* profile) {
    // The first x or X splits the text, so "1024x768" gives 1024 by 768. A hex width cannot be
    // written, because "0x400x300" splits after the 0 and is refused as width 0.
    size_t x = text.find_first_of("xX");
    unsigned long long width, height;
    if (x == std::string::npos || !ParseUnsigned(text.substr(0, x), 16384, &width) ||
        !ParseUnsigned(text.substr(x + 1), 16384, &height) || width == 0 || height == 0)
        return;
    profile->screenWidth = static_cast<int>(width);
    profile->screenHeight = static_cast<int>(height);
}

void ParseDepth(const std::string& text, Profile* profile) {
    unsigned long long depth;
    if (!ParseUnsigned(text, 32, &depth)) return;
    if (depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32)
        profile->screenDepth = static_cast<int>(depth);
}

// "index:RRGGBB,..."; a malformed entry is skipped, the others still apply.
void ParseColors(const std::string& text, Profile* profile) {
    size_t start = 0;
    // Using <= lets the entry after the last comma be read. An empty text yields one empty entry,
    // which is skipped.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        size_t colon = entry.find(':');
        unsigned long long index, rgb;
        // The index must be 0..24 to fit sysColors, and exactly six hex digits must follow the
        // colon.
        if (colon != std::string::npos && entry.size() - colon - 1 == 6 &&
            ParseUnsigned(entry.substr(0, colon), 24, &index) &&
            ParseUnsigned("0x" + entry.substr(colon + 1), 0xFFFFFF, &rgb)) {
            uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            // RRGGBB is reordered into COLORREF form: "5:FF0000" stores 0x0000FF at index 5.
            profile->sysColors[index] = r | (g << 8) | (b << 16);
        }
        start = end + 1;
    }
}

void ParseTimeScale(const std::string& text, Profile* profile) {
    if (text.empty()) return;
    char* end = nullptr;
    double scale = std::strtod(text.c_str(), &end);
    // A trailing character or a NaN fails these checks and leaves the scale unchanged.
    if (*end == '\0' && scale >= 0 && scale <= 1000) profile->timeScale = scale;
}

// "L=ro:FOLDER;L=rw:FOLDER": C: and Z: keep their folders, a letter named twice
// takes its last folder, a malformed entry is skipped.
void ParseDrives(const std::string& text, Profile* profile) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        // Six characters is the shortest an entry can be: letter, '=', two mode letters, ':' and
        // at least one folder character. For example, "d=ro:/mnt/cd" maps D: read-only to /mnt/cd.
        if (entry.size() < 6 || !std::isalpha(static_cast<unsigned char>(entry[0])) || entry[1] != '=' ||
            entry[4] != ':')
            continue;
        std::string mode = entry.substr(2, 2);
        DriveMapping drive;
        drive.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
        drive.folder = Absolute(entry.substr(5));
        drive.readOnly = mode == "ro";
        if ((mode != "ro" && mode != "rw") || drive.letter == 'C' || drive.letter == 'Z') continue;
        // An earlier mapping of the same letter is dropped and the new one is appended, so the
        // list follows each letter's last mention.
        for (auto it = profile->drives.begin(); it != profile->drives.end(); ++it)
            if (it->letter == drive.letter) {
                profile->drives.erase(it);
                break;
            }
        profile->drives.push_back(drive);
    }
}

std::string DefaultPrefix() {
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty()) data = HomeFolder() + "/.local/share";
    return data + "/tesmara98";
}

Profile FromEnvironment() {
    Profile profile;
    profile.prefix = Absolute(Env("T98_PREFIX"));
    if (profile.prefix.empty()) profile.prefix = DefaultPrefix();
    unsigned long long version;
    if (ParseUnsigned(Env("T98_WINVER"), 0xFFFFFFFFull, &version)) profile.version = static_cast<uint32_t>(version);
    ParseScreen(Env("T98_SCREEN"), &profile);
    ParseDepth(Env("T98_DEPTH"), &profile);
    ParseColors(Env("T98_COLORS"), &profile);
    profile.display = Env("T98_DISPLAY");
    profile.scale = Env("T98_SCALE");
    ParseTimeScale(Env("T98_TIME_SCALE"), &profile);
    profile.faults = Env("T98_FAULTS");
    profile.snapshotDir = Absolute(Env("T98_SNAPSHOTS"));
    ParseDrives(Env("T98_DRIVES"), &profile);
    profile.progmanProgram = Env("T98_PROGMAN");
    // The literal "off" is kept as it is; any other value is made absolute, and an empty value
    // stays empty.
    if (profile.progmanProgram != "off") profile.progmanProgram = Absolute(profile.progmanProgram);
    return profile;
}

Profile& Storage() {
    static Profile profile = FromEnvironment();
    return profile;
}

}  // namespace

Profile& CurrentProfile() { return Storage(); }

void SetProfile(const Profile& profile) {
    Storage() = profile;
    // A profile with an empty prefix gets the default prefix, and a relative prefix is fixed
    // against the current folder.
    if (Storage().prefix.empty()) Storage().prefix = DefaultPrefix();
    Storage().prefix = Absolute(Storage().prefix);
}

// Replaces every field, including values set through SetProfile.
void ReloadProfileFromEnvironment() { Storage() = FromEnvironment(); }

bool FaultEnabled(const char* name) {
    const std::string& faults = Storage().faults;
    size_t length = std::strlen(name);
    size_t start = 0;
    while (start <= faults.size()) {
        size_t end = faults.find(',', start);
        if (end == std::string::npos) end = faults.size();
        // Only whole comma-separated items match: with "disk,diskfull", the name "disk" matches
        // but "dis" does not.
        if (end - start == length && faults.compare(start, length, name) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace layer
