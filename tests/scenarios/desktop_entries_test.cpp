// What a Linux desktop shows after an install (menu entries, the autostart entry,
// the file type, the icons) and that the uninstaller takes all of it away again.
#include "scenarios/child_process.h"
#include "scenarios/install_checks.h"
#include "unit/display/png_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kCaptions = {"Help", "Tesmara 98 Full Ledgerbook", "Tesmara 98 Taskbar Icon",
                                            "Uninstall"};

struct CommandResult {
    int status;
    std::string output;
};

// Runs a shell command line, its output and errors together.
CommandResult Shell(const std::string& command) {
    CommandResult result{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, got);
    result.status = pclose(pipe);
    return result;
}

bool WaitFor(const std::function<bool()>& condition) {
    for (int waited = 0; waited < 10000; waited += 50) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

// The value of a key in a desktop entry's text, "" when absent.
std::string Key(const std::string& text, const std::string& key) {
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    at += key.size() + 2;
    return text.substr(at, text.find('\n', at) - at);
}

class DesktopEntries : public InstallerRun {
protected:
    // What the run's desktop holds, relative to its two folders; the index files the
    // desktop tools make from these are left out.
    std::vector<std::string> DesktopFiles() const {
        std::vector<std::string> files;
        for (const std::string& base : {desktopData, desktopConfig}) {
            if (!fs::exists(base)) continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base)) {
                std::string relative = fs::relative(entry.path(), base).string();
                bool index = relative == "applications/mimeinfo.cache" ||
                             (relative.rfind("mime/", 0) == 0 && relative.rfind("mime/packages/", 0) != 0);
                if (entry.is_regular_file() && !index) files.push_back(relative);
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::vector<std::string> Matching(const std::string& folder, const std::string& extension) const {
        std::vector<std::string> found;
        if (!fs::exists(folder)) return found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == extension) found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string MimePackage() const {
        std::vector<std::string> packages = Matching(desktopData + "/mime/packages", ".xml");
        return packages.size() == 1 ? packages[0] : "";
    }

    void Install(bool startup, bool over) {
        StartInstaller();
        std::string script = std::string("wait-window VintInstall\nstartup ") + (startup ? "on" : "off") + "\nclick 1\n";
        if (over) script += "expect-box \"Installer Query\" yes \"Upgrading\"\n";
        ASSERT_EQ(RunRobot(script + kSuccessThroughFinish), 0) << robotLog;
        EXPECT_EQ(InstallerExit(), 0);
        // The server shows the file type as the registry changes, its icon last: a busy machine
        // can see the package before the type is whole.
        EXPECT_TRUE(WaitFor([&] {
            return !MimePackage().empty() && ReadFile(MimePackage()).find("<icon name=\"") != std::string::npos;
        }));
    }

    void ExpectValid(const std::string& file) {
        CommandResult check = Shell("desktop-file-validate '" + file + "'");
        EXPECT_EQ(check.status, 0) << file << "\n" << check.output;
        EXPECT_EQ(check.output.find("error"), std::string::npos) << file << "\n" << check.output;
    }

    // The icon's PNG at each of the sizes given, and no other.
    void ExpectIconSizes(const std::string& icon, const std::vector<int>& sizes) {
        std::vector<std::string> found = Matching(desktopData + "/icons/hicolor", ".png");
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](const std::string& p) { return fs::path(p).stem() != icon; }),
                    found.end());
        ASSERT_EQ(found.size(), sizes.size()) << icon;
        for (int size : sizes) {
            std::string path = desktopData + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                               "/apps/" + icon + ".png";
            DecodedPng png;
            ASSERT_TRUE(ReadPng(path, &png)) << path;
            EXPECT_EQ(png.width, size);
            EXPECT_EQ(png.height, size);
        }
    }
    // The Taskbar Icon entry's command starts the installed program in this prefix.
    void ExpectTaskbarEntryStartsItsProgram() {
        std::string exec;
        for (const std::string& entry : Matching(desktopData + "/applications", ".desktop"))
            if (Key("\n" + ReadFile(entry), "Name") == "Tesmara 98 Taskbar Icon") exec = Key("\n" + ReadFile(entry), "Exec");
        EXPECT_NE(exec.find(" --prefix " + prefix + " "), std::string::npos) << exec;
        std::string unescaped;
        for (size_t i = 0; i < exec.size(); ++i) unescaped += exec[i] == '\\' && i + 1 < exec.size() ? exec[++i] : exec[i];
        // The program it starts keeps the output open, so nothing is read from it.
        EXPECT_EQ(std::system(("T98_DISPLAY=headless " + unescaped + " >/dev/null 2>&1").c_str()), 0) << unescaped;
        EXPECT_EQ(RunRobot("wait-window VintTesmara\nclose-window VintTesmara\nwait-gone VintTesmara\n"), 0) << robotLog;
    }
};

class DesktopAfterInstall : public DesktopEntries, public ::testing::WithParamInterface<bool> {};

TEST_P(DesktopAfterInstall, ShowsTheGroupAsASubmenuTheFileTypeAndTheAutostartEntryAsTicked) {
    bool startup = GetParam();
    StartProgman();
    Install(startup, false);

    std::vector<std::string> entries = Matching(desktopData + "/applications", ".desktop");
    ASSERT_EQ(entries.size(), 4u);
    std::vector<std::string> names;
    for (const std::string& entry : entries) {
        ExpectValid(entry);
        names.push_back(Key("\n" + ReadFile(entry), "Name"));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, kCaptions);

    std::vector<std::string> directories = Matching(desktopData + "/desktop-directories", ".directory");
    ASSERT_EQ(directories.size(), 1u);
    ExpectValid(directories[0]);
    EXPECT_EQ(Key("\n" + ReadFile(directories[0]), "Name"), "Vintrel Tesmara 98");
    std::vector<std::string> menus = Matching(desktopConfig + "/menus/applications-merged", ".menu");
    ASSERT_EQ(menus.size(), 1u);
    CommandResult wellFormed = Shell("xmllint --noout '" + menus[0] + "'");
    EXPECT_EQ(wellFormed.status, 0) << wellFormed.output;
    std::string menu = ReadFile(menus[0]);
    EXPECT_NE(menu.find("<Directory>" + fs::path(directories[0]).filename().string() + "</Directory>"),
              std::string::npos) << menu;
    for (const std::string& entry : entries) {
        // The desktop file id: the path below applications/ with '-' for '/'.
        std::string id = fs::relative(entry, desktopData + "/applications").string();
        std::replace(id.begin(), id.end(), '/', '-');
        EXPECT_NE(menu.find("<Filename>" + id + "</Filename>"), std::string::npos) << id << "\n" << menu;
    }

    std::vector<std::string> autostart = Matching(desktopConfig + "/autostart", ".desktop");
    ASSERT_EQ(autostart.size(), startup ? 1u : 0u);
    if (startup) {
        ExpectValid(autostart[0]);
        EXPECT_EQ(Key("\n" + ReadFile(autostart[0]), "Name"), "Tesmara 98 Taskbar Icon");
    }

    // Icons: each program's first group at its two sizes; the file type's is Tesm.exe's second group.
    std::string taskbar, ledgerbook;
    for (const std::string& entry : entries) {
        std::string text = "\n" + ReadFile(entry);
        if (Key(text, "Name") == "Tesmara 98 Taskbar Icon") taskbar = Key(text, "Icon");
        if (Key(text, "Name") == "Tesmara 98 Full Ledgerbook") ledgerbook = Key(text, "Icon");
        if (Key(text, "Name") == "Uninstall") {
            EXPECT_EQ(Key(text, "Icon"), "application-x-executable");
        }
    }
    ExpectIconSizes(taskbar, {16, 32});
    ExpectIconSizes(ledgerbook, {16, 32});
    std::string package = ReadFile(MimePackage());
    size_t iconAt = package.find("<icon name=\"");
    ASSERT_NE(iconAt, std::string::npos) << package;
    std::string typeIcon = package.substr(iconAt + 12, package.find('"', iconAt + 12) - iconAt - 12);
    ExpectIconSizes(typeIcon, {16, 32});
    EXPECT_NE(ReadFile(desktopData + "/icons/hicolor/32x32/apps/" + typeIcon + ".png"),
              ReadFile(desktopData + "/icons/hicolor/32x32/apps/" + ledgerbook + ".png"));
    EXPECT_NE(package.find("<comment>Tesmara Data</comment>"), std::string::npos) << package;

    WriteFile(root + "/some.Tesm", "ledger\n");
    // Once the server has run update-mime-database on the package.
    CommandResult type;
    WaitFor([&] {
        type = Shell("XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype '" + root + "/some.Tesm'");
        return type.output == "application/x-t98-tesm\n";
    });
    EXPECT_EQ(type.output, "application/x-t98-tesm\n");

    ExpectTaskbarEntryStartsItsProgram();
}

INSTANTIATE_TEST_SUITE_P(StartUpBox, DesktopAfterInstall, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ticked" : "Cleared"; });

TEST_F(DesktopEntries, ASecondInstallReplacesTheEntriesAndTheUninstallerRemovesThemAll) {
    StartProgman();
    Install(true, false);
    std::vector<std::string> first = DesktopFiles();
    EXPECT_EQ(Matching(desktopData + "/applications", ".desktop").size(), 4u);
    Install(true, true);
    EXPECT_EQ(DesktopFiles(), first);

    StartInPrefix(OnDriveC(std::string(kInstalledTo) + "/Uninst.exe"));
    ASSERT_EQ(RunRobot("expect-box \"Tesmara 98 Uninstall\" yes \"Remove Tesmara 98\"\n"
                       "expect-box \"Tesmara 98 Uninstall\" ok \"Uninst.exe\"\n"),
              0)
        << robotLog;
    EXPECT_FALSE(HoldsRegistration(RegistryExport()));
    // The server sees the registry change within a moment.
    WaitFor([&] { return DesktopFiles().empty(); });
    EXPECT_EQ(DesktopFiles(), std::vector<std::string>{});
    EXPECT_EQ(GroupItems(), std::vector<std::string>{});
}

TEST_F(DesktopEntries, AFolderBeyondAsciiIsUtf8OnTheDiskAndInTheEntries) {
    StartProgman();
    StartInstaller();
    // The script is UTF-8; the robot types the folder in ANSI.
    ASSERT_EQ(RunRobot("wait-window VintInstall\nset-folder \"C:\\Übung €\"\nstartup off\nclick 1\n" +
                       std::string(kSuccessThroughFinish)),
              0)
        << robotLog;
    EXPECT_EQ(InstallerExit(), 0);

    CommandResult listing = Shell("ls '" + OnDriveC("") + "'");
    EXPECT_NE(listing.output.find("Übung €\n"), std::string::npos) << listing.output;
    ExpectProductAt(*this, "Übung €");
    EXPECT_TRUE(WaitFor([&] { return Matching(desktopData + "/applications", ".desktop").size() == 4; }));
    for (const std::string& entry : Matching(desktopData + "/applications", ".desktop")) {
        ExpectValid(entry);
        std::string exec = Key("\n" + ReadFile(entry), "Exec");
        if (exec.find(".exe") != std::string::npos) EXPECT_NE(exec.find("C:\\\\\\\\Übung €\\\\\\\\"), std::string::npos) << exec;
    }
    ExpectTaskbarEntryStartsItsProgram();
}

}  // namespace
