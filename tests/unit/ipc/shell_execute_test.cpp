#include "platform/kernel32/paths.h"
#include "platform/kernel32/runtime_programs.h"
#include "platform/shell32/file_association.h"
#include "platform/win32.h"
#include "unit/ipc/ipc_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ShellExecuteTest : public IpcTest {
protected:
    // The host path of "C:\\..." on this prefix, whether or not it exists yet.
    std::string Host(const std::string& windowsPath) {
        std::string host = prefix_ + "/drive_c/" + windowsPath.substr(3);
        std::replace(host.begin(), host.end(), '\\', '/');
        return host;
    }

    // A program that writes its working folder and its arguments, one a line, to a file.
    void PutReporter(const std::string& windowsPath, const std::string& report) {
        fs::create_directories(fs::path(Host(windowsPath)).parent_path());
        std::string host = Host(windowsPath);
        std::ofstream(host) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << report << ".tmp'\n"
                            << "mv '" << report << ".tmp' '" << report << "'\n";
        chmod(host.c_str(), 0755);
    }

    static std::string WaitForReport(const std::string& path) {
        testing_ipc::WaitUntil([&] { return fs::exists(path); });
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static uintptr_t Open(const char* file, const char* parameters = nullptr, const char* directory = nullptr,
                          const char* verb = "open") {
        return reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, verb, file, parameters, directory, SW_SHOW));
    }
};

TEST_F(ShellExecuteTest, AProgramStartsDirectlySoItsNameAndArgumentsAreNotInterpreted) {
    std::string report = prefix_ + "/report.txt";
    PutReporter("C:\\Tools\\odd name;$(touch pwned).exe", report);
    fs::create_directories(Host("C:\\Work"));
    EXPECT_GT(Open("C:\\Tools\\odd name;$(touch pwned).exe", "\"two words\" $HOME", "C:\\Work"), 32u);
    EXPECT_EQ(WaitForReport(report), Host("C:\\Work") + "\ntwo words\n$HOME\n");
    EXPECT_FALSE(fs::exists(Host("C:\\Work") + "/pwned"));

    fs::remove(report);
    EXPECT_GT(Open("C:\\Tools\\odd name;$(touch pwned).exe"), 32u);  // no folder given: the caller's
    EXPECT_EQ(WaitForReport(report), fs::current_path().string() + "\n");
}

TEST_F(ShellExecuteTest, AProgramGetsItsFolderAndArgumentsInUtf8) {
    std::string report = prefix_ + "/report.txt";
    PutReporter("C:\\\xC3\x9C" "bung \xE2\x82\xAC\\run.exe", report);  // the host name of "Übung €"
    EXPECT_GT(Open("C:\\\xDC" "bung \x80\\run.exe", "caf\xE9 \x80", "C:\\\xFC" "BUNG \x80"), 32u);
    EXPECT_EQ(WaitForReport(report), Host("C:\\\xC3\x9C" "bung \xE2\x82\xAC") + "\ncaf\xC3\xA9\n\xE2\x82\xAC\n");
}

TEST_F(ShellExecuteTest, ADocumentOpensThroughItsRegisteredFileType) {
    std::string report = prefix_ + "/opened.txt";
    PutReporter("C:\\Program Files\\Viewer\\view.exe", report);
    fs::create_directories(Host("C:\\Docs"));
    std::ofstream(Host("C:\\Docs") + "/note.tdoc") << "text";
    const char* command = "\"C:\\Program Files\\Viewer\\view.exe\" \"%1\"";
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".tdoc", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("TDoc.File"), 10);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "TDoc.File\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr), 0);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command), strlen(command) + 1);
    RegCloseKey(key);

    EXPECT_GT(Open("C:\\Docs\\NOTE.TDOC"), 32u);
    EXPECT_EQ(WaitForReport(report), fs::current_path().string() + "\nC:\\Docs\\note.tdoc\n");
}

TEST_F(ShellExecuteTest, FailuresGiveTheDocumentedResults) {
    fs::create_directories(Host("C:\\Docs"));
    std::ofstream(Host("C:\\Docs") + "/Readme.txt") << "text";
    std::string longName = "C:\\" + std::string(300, 'a') + ".exe";
    const char* savedPath = getenv("PATH");
    std::string path = savedPath ? savedPath : "";
    setenv("PATH", prefix_.c_str(), 1);  // no desktop opener to fall back on
    struct Case {
        const char* file;
        const char* directory;
        const char* verb;
        uintptr_t result;
    } cases[] = {
        {"C:\\Docs\\Missing.exe", nullptr, "open", SE_ERR_FNF},
        {"C:\\Nowhere\\Setup.exe", nullptr, "open", SE_ERR_PNF},
        {"", nullptr, "open", SE_ERR_FNF},
        {longName.c_str(), nullptr, "open", SE_ERR_FNF},
        {"Readme.txt", "C:\\Nowhere", "open", SE_ERR_PNF},
        {"C:\\Docs\\Readme.txt", nullptr, "open", SE_ERR_NOASSOC},
        {"Readme.txt", "C:\\Docs", nullptr, SE_ERR_NOASSOC},  // found in the folder given
        {"C:\\Docs\\Readme.txt", nullptr, "print", SE_ERR_NOASSOC},
    };
    for (const Case& c : cases) EXPECT_EQ(Open(c.file, nullptr, c.directory, c.verb), c.result) << c.file;
    setenv("PATH", path.c_str(), 1);
}

// A document without a registered type goes to the desktop's opener only when the
// desktop names an application for its type; its tools' chatter never reaches the terminal.
TEST_F(ShellExecuteTest, TheDesktopIsAskedForAnApplicationBeforeItsOpenerStarts) {
    fs::create_directories(Host("C:\\Docs"));
    std::ofstream(Host("C:\\Docs") + "/notes.zzq") << "text";
    const std::string tools = prefix_ + "/desktop-tools";
    fs::create_directories(tools);
    const std::string report = prefix_ + "/xdg-open.txt";
    std::ofstream(tools + "/xdg-open") << "#!/bin/sh\necho 'xdg-open: chatter' >&2\nprintf '%s\\n' \"$1\" > '" << report
                                       << ".tmp'\n/bin/mv '" << report << ".tmp' '" << report << "'\n";
    chmod((tools + "/xdg-open").c_str(), 0755);
    const std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", tools.c_str(), 1);
    struct Case {
        const char* xdgMime;  // the body of the fake xdg-mime; none when null
        uintptr_t result;
    } cases[] = {
        {"case $2 in filetype) echo text/x-zzq;; default) echo viewer.desktop;; esac", 42},
        {"case $2 in filetype) echo text/x-zzq;; default) echo;; esac", SE_ERR_NOASSOC},
        {"exit 4", SE_ERR_NOASSOC},
        {nullptr, SE_ERR_NOASSOC},
    };
    for (const Case& c : cases) {
        fs::remove(tools + "/xdg-mime");
        fs::remove(report);
        if (c.xdgMime) {
            std::ofstream(tools + "/xdg-mime") << "#!/bin/sh\necho 'xdg-mime: chatter' >&2\n" << c.xdgMime << "\n";
            chmod((tools + "/xdg-mime").c_str(), 0755);
        }
        // What the call and the programs it starts write to the terminal lands here.
        const std::string terminal = prefix_ + "/terminal.txt";
        int savedOut = dup(1), savedErr = dup(2);
        int capture = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(capture, 1);
        dup2(capture, 2);
        uintptr_t result = Open("C:\\Docs\\notes.zzq");
        if (result > 32) WaitForReport(report);
        dup2(savedOut, 1);
        dup2(savedErr, 2);
        close(capture);
        close(savedOut);
        close(savedErr);
        const char* body = c.xdgMime ? c.xdgMime : "(no xdg-mime)";
        if (c.result > 32) {
            EXPECT_GT(result, 32u) << body;
            EXPECT_EQ(WaitForReport(report), Host("C:\\Docs") + "/notes.zzq\n") << body;
        } else {
            EXPECT_EQ(result, c.result) << body;
            usleep(100 * 1000);
            EXPECT_FALSE(fs::exists(report)) << body;
        }
        EXPECT_EQ(fs::file_size(terminal), 0u) << body;
    }
    setenv("PATH", savedPath.c_str(), 1);
}

// A new prefix opens help files with the runtime's viewer, as a new Windows opens them with its own.
TEST_F(ShellExecuteTest, ANewPrefixNamesTheRuntimesHelpViewerForHelpFiles) {
    const std::string viewer = layer::RuntimeProgram("helpview");
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(layer::RegisteredOpenCommand(".HLP"), "\"" + layer::WindowsPathFromHost(viewer) + "\" \"%1\"");
}

}  // namespace
