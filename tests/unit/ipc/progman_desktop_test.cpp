// The Program Manager's groups on the desktop: entries, submenus and autostart
// entries of each prefix apart, any caption made a valid entry, icons taken
// from the programs' resources.
#include "tools/progman/desktop_entries.h"
#include "tools/progman/desktop_text.h"
#include "tools/progman/file_types.h"
#include "tools/progman/program_icons.h"
#include "tools/progman/progman_session.h"
#include "unit/display/png_reader.h"
#include "unit/ipc/ipc_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Prepares one prefix with two Program Manager sessions that share the same desktop folders and
// differ only in tag and programs folder, so each session stands for a separate prefix writing
// beside the other.
class ProgmanDesktopTest : public IpcTest {
protected:
    void SetUp() override {
        IpcTest::SetUp();
        fs::create_directories(prefix_ + "/drive_c/Tools");
        std::ofstream(prefix_ + "/drive_c/Tools/Helper.exe") << "program";
        std::ofstream(prefix_ + "/drive_c/Tools/Notes.txt") << "notes";
        for (ProgmanSession* session : {&first_, &second_}) {
            std::string name = session == &first_ ? "first" : "second";
            session->programs = prefix_ + "/" + name + "/Programs";
            fs::create_directories(session->programs);
            // Both sessions get the folders for the same opener path, and only the tag is changed
            // afterwards, so their files are told apart by tag alone.
            session->desktop = DesktopFoldersOfPrefix("/opt/t98/shellopen");
            session->desktop.tag = "t98-" + name;  // as another prefix would have it
        }
    }

    // Lists regular files under the data and config homes whose path holds a name starting with
    // the tag and a dash, or a folder named by the tag; paths are relative to their base and
    // sorted, so two listings compare directly.
    std::vector<std::string> Files(const std::string& tag) const {
        std::vector<std::string> files;
        for (const std::string& base : {first_.desktop.dataHome, first_.desktop.configHome}) {
            if (!fs::exists(base)) continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base))
                if (entry.is_regular_file() && (entry.path().string().find("/" + tag + "-") != std::string::npos ||
                                                entry.path().string().find("/" + tag + "/") != std::string::npos))
                    files.push_back(fs::relative(entry.path(), base).string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs desktop-file-validate with stderr merged into the output and returns pclose's wait
    // status: 0 only when the tool exited 0, and -1 when no pipe could be opened.
    static int Validate(const std::string& path, std::string* output) {
        FILE* pipe = popen(("desktop-file-validate '" + path + "' 2>&1").c_str(), "r");
        if (!pipe) return -1;
        char buffer[512];
        while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output->append(buffer, got);
        return pclose(pipe);
    }

    // Sets the default value of a key under HKEY_CLASSES_ROOT, creating the key if needed; the
    // length includes the terminating NUL, as REG_SZ expects.
    static void SetDefault(const char* keyName, const char* value) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), strlen(value) + 1),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    ProgmanSession first_, second_;
};

TEST_F(ProgmanDesktopTest, TwoPrefixesKeepTheirOwnEntriesAndDeleteGroupTakesOnlyItsOwn) {
    const std::string group = "[CreateGroup(Vintrel Tesmara 98)][AddItem(\"C:\\Tools\\Helper.exe\",\"Helper\")]";
    // first_ gets two groups of one item each and second_ only the first group, so the counts are
    // 6 and 3.
    ASSERT_TRUE(ExecuteProgmanText(&first_, group + "[CreateGroup(Other)][AddItem(\"C:\\Tools\\Helper.exe\",\"H\")]"));
    ASSERT_TRUE(ExecuteProgmanText(&second_, group));
    std::vector<std::string> second = Files("t98-second");
    EXPECT_EQ(second.size(), 3u);  // the entry, the .directory and the menu file
    ASSERT_EQ(Files("t98-first").size(), 6u);

    // The group name is given in upper case; the delete must still match it and remove only
    // first_'s files.
    ASSERT_TRUE(ExecuteProgmanText(&first_, "[DeleteGroup(VINTREL TESMARA 98)]"));
    EXPECT_EQ(Files("t98-second"), second);
    std::vector<std::string> first = Files("t98-first");
    EXPECT_EQ(first.size(), 3u);
    // The three files left are the Other group's, whose names contain other_.
    for (const std::string& file : first) EXPECT_NE(file.find("other_"), std::string::npos) << file;
}

TEST_F(ProgmanDesktopTest, DeleteItemTakesOneEntryAndTheStartUpItemIsAnAutostartEntry) {
    // An item in the StartUp group is written as an autostart entry as well.
    ASSERT_TRUE(ExecuteProgmanText(&first_, "[CreateGroup(Tools)][AddItem(\"C:\\Tools\\Helper.exe\",\"Helper\")]"
                                            "[AddItem(\"C:\\Tools\\Notes.txt\",\"Notes\")]"
                                            "[CreateGroup(StartUp)][AddItem(\"C:\\Tools\\Helper.exe\",\"Helper\")]"));
    const std::string autostart = first_.desktop.configHome + "/autostart";
    // Exactly one file in autostart: the StartUp item.
    ASSERT_EQ(std::distance(fs::directory_iterator(autostart), fs::directory_iterator()), 1);
    // ShowGroup makes Tools the group DeleteItem works on; the item name is matched without regard
    // to case.
    ASSERT_TRUE(ExecuteProgmanText(&first_, "[ShowGroup(Tools,2)][DeleteItem(notes)]"));
    std::vector<std::string> files = Files("t98-first");
    EXPECT_EQ(files.size(), 4u);  // Helper's entry, the .directory, the menu, the autostart entry
    std::string menu;
    for (const std::string& file : files)
        if (file.find(".menu") != std::string::npos) menu = Read(first_.desktop.configHome + "/" + file);
    // The menu still lists Helper's entry, named by the tag and the lower-cased group name.
    EXPECT_NE(menu.find("<Filename>t98-first-tools_"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("notes_"), std::string::npos) << menu;
    EXPECT_FALSE(ExecuteProgmanText(&first_, "[DeleteItem(Notes)]"));  // gone already

    ASSERT_TRUE(ExecuteProgmanText(&first_, "[ShowGroup(StartUp,2)][DeleteItem(Helper)]"));
    // Deleting StartUp's item also removes its autostart entry.
    EXPECT_TRUE(fs::is_empty(autostart));
}

TEST_F(ProgmanDesktopTest, AnyCaptionAndCommandLineMakeAValidEntry) {
    // A program whose name has a non-ASCII byte, a space and a percent sign, for the second case.
    std::ofstream(prefix_ + "/drive_c/Tools/Caf\xe9 100%.exe") << "program";
    struct Case {
        const char* caption;
        const char* commandLine;
        // The entry shows the caption's 0xE9 byte in its two-byte UTF-8 form.
        const char* name;  // as the entry shows it
    } cases[] = {
        {"Plain", "C:\\Tools\\Helper.exe", "Plain"},
        {"Caf\xe9 & Co (50%)", "C:\\Tools\\Caf\xe9 100%.exe", "Caf\xc3\xa9 & Co (50%)"},
        {"$HOME `date`; it's", "C:\\Tools\\Helper.exe $HOME `x` 'q' \\\\server", "$HOME `date`; it's"},
        {"Notes", "C:\\Tools\\Notes.txt", "Notes"},
    };
    for (const Case& c : cases) {
        std::string command = std::string("[CreateGroup(G)][AddItem(\"") + c.commandLine + "\",\"" + c.caption + "\")]";
        ASSERT_TRUE(ExecuteProgmanText(&first_, command)) << command;
    }
    std::string folder = first_.desktop.dataHome + "/applications/t98-first";
    int entries = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        ++entries;
        std::string output;
        // Every entry file must pass validation with exit 0 and print no error.
        EXPECT_EQ(Validate(entry.path().string(), &output), 0) << output;
        EXPECT_EQ(output.find("error"), std::string::npos) << entry.path() << "\n" << output;
        std::string text = Read(entry.path());
        bool named = false;
        // Each entry must carry the Name line of one of the cases.
        for (const Case& c : cases) named |= text.find(std::string("\nName=") + c.name + "\n") != std::string::npos;
        EXPECT_TRUE(named) << text;
    }
    // Four items give four entry files, so none was dropped or merged.
    EXPECT_EQ(entries, 4);
}

TEST_F(ProgmanDesktopTest, IconsAreTheProgramsGroupsCountedAsTheShellCountsThem) {
    const std::string tesm = testing_ipc::StandinPath("Tesm.exe");
    const DesktopFolders& desktop = first_.desktop;
    // The third argument picks an icon: 0 and 1 must give names, while 2 is expected to give an
    // empty one.
    std::string program = PublishProgramIcon(desktop, tesm, 0);
    std::string data = PublishProgramIcon(desktop, tesm, 1);
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(PublishProgramIcon(desktop, tesm, 2), "");
    EXPECT_EQ(PublishProgramIcon(desktop, prefix_ + "/drive_c/Tools/Helper.exe", 0), "");  // no program of ours
    const std::string theme = desktop.dataHome + "/icons/hicolor/";
    // Each published icon must exist at both 16x16 and 32x32 in the hicolor theme, in a file named
    // by the returned name.
    for (int size : {16, 32}) {
        std::string side = std::to_string(size) + "x" + std::to_string(size);
        DecodedPng programPng, dataPng, byNumber;
        ASSERT_TRUE(ReadPng(theme + side + "/apps/" + program + ".png", &programPng));
        ASSERT_TRUE(ReadPng(theme + side + "/apps/" + data + ".png", &dataPng));
        // -2: the group numbered 2, which is Tesm.exe's second.
        ASSERT_TRUE(ReadPng(theme + side + "/apps/" + PublishProgramIcon(desktop, tesm, -2) + ".png", &byNumber));
        EXPECT_EQ(programPng.width, size);
        EXPECT_EQ(dataPng.height, size);
        // Icons 0 and 1 must differ, and the group number -2 must give the same picture as index
        // 1.
        EXPECT_NE(programPng.pixels, dataPng.pixels);
        EXPECT_EQ(byNumber.pixels, dataPng.pixels);
    }
    // No entry names them: the sweep takes all it wrote, and only those.
    const std::string foreign = theme + "16x16/apps/" + desktop.tag + "-not-ours.png";
    std::ofstream(foreign) << "another program's";
    // The foreign file begins with the tag too, yet it must survive while every icon published
    // above is removed.
    SweepUnusedIcons(desktop);
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(theme))
        if (entry.is_regular_file()) left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{foreign});
}

// The opener may lie in a folder whose name holds '=' (as may the prefix): the entry's command
// still runs it, with the prefix and the command line as its arguments.
TEST_F(ProgmanDesktopTest, AnOpenerInAFolderNamedWithAnEqualsSignRuns) {
    const std::string folder = prefix_ + "/tools=1";
    fs::create_directories(folder);
    const std::string heard = prefix_ + "/heard";
    // The opener script writes each of its arguments on its own line to heard, so the file shows
    // how the command was split into arguments.
    std::ofstream(folder + "/shellopen") << "#!/bin/sh\nfor word in \"$@\"; do echo \"$word\"; done > '" << heard << "'\n";
    fs::permissions(folder + "/shellopen", fs::perms::owner_all);
    first_.desktop.opener = folder + "/shellopen";
    // The prefix holds '=' as well.
    first_.desktop.prefix = prefix_ + "/a=b";
    ASSERT_TRUE(ExecuteProgmanText(&first_, "[CreateGroup(G)][AddItem(\"C:\\Tools\\Helper.exe /x\",\"Helper\")]"));
    std::string exec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(first_.desktop.dataHome + "/applications")) {
        std::string text = entry.is_regular_file() ? Read(entry.path()) : "";
        size_t at = text.find("\nExec=");
        // Takes the Exec value: at points at the newline, so at + 6 skips "\nExec=", and the value
        // runs to the end of that line.
        if (at != std::string::npos) exec = text.substr(at + 6, text.find('\n', at + 1) - at - 6);
    }
    ASSERT_FALSE(exec.empty());
    // The string value's escapes undone; what is left quotes as a shell does.
    std::string command;
    // Drops each backslash and keeps the character after it, so a doubled backslash becomes one.
    for (size_t i = 0; i < exec.size(); ++i) command += exec[i] == '\\' && i + 1 < exec.size() ? exec[++i] : exec[i];
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The opener must get exactly three arguments: --prefix, the prefix, and the whole command
    // line as one word.
    EXPECT_EQ(Read(heard), "--prefix\n" + prefix_ + "/a=b\nC:\\Tools\\Helper.exe /x\n");
}

// A control character in one file type's name must not make the prefix's whole package invalid.
TEST_F(ProgmanDesktopTest, AFileTypeNamedWithAControlCharacterLeavesTheOthersShown) {
    const struct {
        const char* extension;
        const char* typeKey;
        const char* description;
    } types[] = {{".tgood", "Tesmara.Good", "Good Type"}, {".tbad", "Tesmara.Bad", "Bad\x01Type\x1b"}};
    for (const auto& type : types) {
        SetDefault(type.extension, type.typeKey);
        SetDefault(type.typeKey, type.description);
    }
    // Publishes the file types found under HKEY_CLASSES_ROOT as one package named by the tag.
    ASSERT_TRUE(PublishFileTypes(first_.desktop));
    const std::string mime = first_.desktop.dataHome + "/mime";
    const std::string package = mime + "/packages/" + first_.desktop.tag + ".xml";
    // xmllint exits 0 only when the package is well-formed XML despite the control bytes.
    EXPECT_EQ(std::system(("xmllint --noout '" + package + "'").c_str()), 0) << Read(package);
    // Each control byte is expected to become a space, which gives the trailing space after Type.
    EXPECT_NE(Read(package).find("<comment>Bad Type </comment>"), std::string::npos) << Read(package);
    // update-mime-database, run on the package, made a type of each.
    EXPECT_TRUE(fs::exists(mime + "/application/x-t98-tgood.xml"));
    EXPECT_TRUE(fs::exists(mime + "/application/x-t98-tbad.xml"));
}

}  // namespace
