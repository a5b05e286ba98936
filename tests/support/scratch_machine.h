// A machine of one test's own: an empty prefix made fresh under /tmp, on a headless screen with no
// Program Manager started on demand unless the test names one, and
// a desktop of its own inside it (XDG_DATA_HOME and XDG_CONFIG_HOME, which the processes the test
// starts inherit), so that no test touches the real user's desktop. The profile and the desktop
// the test found come back, and the prefix goes, at Restore().
#pragma once

#include "platform/common/profile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchMachine {
public:
    // Makes the prefix "/tmp/t98-<tag>-XXXXXX" and returns the profile in force pointed at it and
    // headless, for the test to adjust and apply. prefix() stays empty when no folder could be made.
    layer::Profile Prepare(const std::string& tag) {
        saved_ = layer::CurrentProfile();
        prepared_ = true;
        std::string pattern = "/tmp/t98-" + tag + "-XXXXXX";
        if (mkdtemp(&pattern[0])) prefix_ = pattern;
        for (Desktop& folder : desktop_) {
            if (prefix_.empty()) break;
            const char* value = getenv(folder.variable);
            folder.saved = value ? value : "";
            folder.wasSet = value != nullptr;
            setenv(folder.variable, (prefix_ + "/" + folder.under).c_str(), 1);
        }
        layer::Profile profile = saved_;
        profile.prefix = prefix_;
        profile.display = "headless";
        // Run from the build, a program finds the build's Program Manager; a test starts one only
        // when it names one.
        if (profile.progmanProgram.empty()) profile.progmanProgram = "off";
        return profile;
    }

    void Restore() {
        if (!prepared_) return;
        layer::SetProfile(saved_);
        for (const Desktop& folder : desktop_) {
            if (folder.wasSet) setenv(folder.variable, folder.saved.c_str(), 1);
            else unsetenv(folder.variable);
        }
        if (!prefix_.empty()) std::filesystem::remove_all(prefix_);
        prefix_.clear();
        prepared_ = false;
    }

    const std::string& prefix() const { return prefix_; }

private:
    struct Desktop {
        const char* variable;
        const char* under;  // inside the prefix
        std::string saved;
        bool wasSet;
    };
    Desktop desktop_[2] = {{"XDG_DATA_HOME", "desktop/data", "", false}, {"XDG_CONFIG_HOME", "desktop/config", "", false}};
    layer::Profile saved_;
    std::string prefix_;
    bool prepared_ = false;
};
