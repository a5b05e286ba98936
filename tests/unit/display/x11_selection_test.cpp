// The desktop's CLIPBOARD and PRIMARY selections as another X program (xclip) sees and
// serves them: the targets offered, UTF-8 and Latin-1 text, transfers in pieces both ways,
// a selection taken by another program. Needs an X server and xclip; skipped without.
#include "platform/common/profile.h"
#include "platform/display/display_backend.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The environment handed to each spawned program, so it sees the same DISPLAY the tests connect
// to.
extern char** environ;

namespace {

using layer::DesktopSelection;

// Runs a program with input on its standard input, reading the layer's input meanwhile as a
// message loop would (so that the layer answers it); its standard output, or "<failed>".
std::string RunWhilePumping(std::vector<std::string> args, const std::string& input = "") {
    int in[2], out[2];
    // O_CLOEXEC keeps the pipe ends out of the child except the two duplicated onto its standard
    // input and output, so the child's output reaches end of file once it exits.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return "<failed>";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawnp searches PATH for argv[0] and returns an error number rather than -1, so only
    // zero means the child started.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends; while it held out[1] itself, read would never see end of
    // file.
    close(in[0]);
    close(out[1]);
    if (spawned == 0 && !input.empty()) {
        // Ample pipe room is not assumed: written as the child reads.
        for (size_t done = 0; done < input.size();) {
            const ssize_t n = write(in[1], input.data() + done, input.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
    }
    close(in[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop ends at end of file, at a read error, or after ten seconds; if spawning failed it
    // never runs.
    for (bool open = spawned == 0; open && std::chrono::steady_clock::now() < deadline;) {
        // Pumped before every poll, so a request that arrives while the child waits is answered
        // within about ten milliseconds.
        for (layer::InputEvent e; layer::DisplayNextInput(&e);) {
        }
        pollfd fd{out[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to pumping rather than reading.
        if (poll(&fd, 1, 10) <= 0) continue;
        char buffer[65536];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) open = false;
        else output.append(buffer, size_t(n));
    }
    close(out[0]);
    if (spawned != 0) return "<failed>";
    kill(child, SIGKILL);  // gone already unless it overran the deadline
    int status = 0;
    waitpid(child, &status, 0);
    // A nonzero exit, such as xclip finding no owner or no such target, or a kill at the deadline,
    // gives "<failed>".
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : "<failed>";
}

// Each test switches the profile to the x11 backend and takes its selections; TearDown puts the
// saved profile back.
class X11Selection : public ::testing::Test {
protected:
    void SetUp() override {
        peer_ = XOpenDisplay(nullptr);
        if (!peer_) GTEST_SKIP() << "no X server";
        if (access("/usr/bin/xclip", X_OK) != 0) GTEST_SKIP() << "no xclip";
        saved_ = layer::CurrentProfile();
        layer::Profile profile = saved_;
        profile.display = "x11";
        layer::SetProfile(profile);
        layer::DisplayClose();
        selections_ = layer::DisplaySelections();
        ASSERT_NE(selections_, nullptr);
    }
    void TearDown() override {
        // Without an X server SetUp changed nothing, so nothing is undone.
        if (!peer_) return;
        layer::DisplayClose();
        layer::SetProfile(saved_);
        XCloseDisplay(peer_);
    }
    std::string Read(const char* selection, const char* target) {
        return RunWhilePumping({"xclip", "-o", "-selection", selection, "-t", target});
    }
    // xclip holds the selection in the foreground until one program has read it.
    pid_t ServeOnce(const char* selection, const std::string& text) {
        char path[] = "/tmp/t98-selection-XXXXXX";
        const int fd = mkstemp(path);
        // -1 tells End there is no child to stop.
        if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) return -1;
        close(fd);
        std::string name = selection;
        // xclip takes the lower-case name, the atom is upper case: "clipboard" becomes
        // "CLIPBOARD".
        for (char& c : name) c = char(toupper(c));
        const Atom atom = XInternAtom(peer_, name.c_str(), False);
        // The owner before the fork, so the wait below ends when xclip has taken the selection.
        const Window before = XGetSelectionOwner(peer_, atom);
        const pid_t child = fork();
        if (child == 0) {
            // One loop: xclip exits after serving one request. _exit keeps a failed exec from
            // running the test's code in the child.
            execlp("xclip", "xclip", "-quiet", "-loops", "1", "-i", "-selection", selection, path, (char*)nullptr);
            _exit(127);
        }
        // At most 300 times 10 ms, three seconds; the file is removed afterwards whether or not
        // the owner changed.
        for (int i = 0; i < 300 && XGetSelectionOwner(peer_, atom) == before; ++i) usleep(10000);
        unlink(path);
        return child;
    }
    static void End(pid_t child) {
        if (child <= 0) return;
        // SIGTERM then waitpid, so no zombie is left behind even when xclip already exited after
        // its one read.
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }

    layer::Profile saved_;
    Display* peer_ = nullptr;
    layer::DesktopSelections* selections_ = nullptr;
};

TEST_F(X11Selection, HeldTextIsServedInEveryTextTargetAndInPiecesWhenLarge) {
    // The literal is split because b is a hex digit: "\xC3\x9Cbung" would read \x9Cb as one
    // escape.
    const std::string text = "C:\\\xC3\x9C" "bung \xE2\x82\xAC";  // C:\Übung €
    ASSERT_TRUE(selections_->Offer(DesktopSelection::Clipboard, text));
    EXPECT_TRUE(selections_->Holds(DesktopSelection::Clipboard));
    const std::string targets = Read("clipboard", "TARGETS");
    for (const char* target : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "STRING", "TEXT"})
        EXPECT_NE(targets.find(target), std::string::npos) << targets;
    EXPECT_EQ(Read("clipboard", "UTF8_STRING"), text);
    // Latin-1 holds Ü as the single byte 0xDC; the euro sign becomes '?'.
    EXPECT_EQ(Read("clipboard", "STRING"), "C:\\\xDC" "bung ?") << "Latin-1 has no euro sign";
    EXPECT_EQ(Read("clipboard", "TEXT"), text) << "TEXT in UTF-8 where Latin-1 cannot hold it";
    // Nothing was offered on PRIMARY, so xclip exits with failure.
    EXPECT_EQ(Read("primary", "UTF8_STRING"), "<failed>") << "the clipboard is not the primary selection";

    // Larger than the server takes in one request.
    std::string large;
    // XMaxRequestSize counts four-byte units; with 65535 units one request holds 262140 bytes, and
    // the text grows past three times that.
    const size_t requestBytes = static_cast<size_t>(XMaxRequestSize(peer_)) * 4;
    // Each line carries é as two UTF-8 bytes, so the pieces must not split or re-encode them.
    for (int i = 0; large.size() < requestBytes * 3; ++i) large += "line " + std::to_string(i) + " \xC3\xA9\n";
    ASSERT_TRUE(selections_->Offer(DesktopSelection::Primary, large));
    EXPECT_EQ(Read("primary", "UTF8_STRING"), large);
}

TEST_F(X11Selection, AnotherProgramsTextIsReadAndTakingTheSelectionEndsOurs) {
    ASSERT_TRUE(selections_->Offer(DesktopSelection::Clipboard, "ours"));
    const std::string theirs = "D:\\Spiele \xE2\x84\xA2";
    pid_t server = ServeOnce("clipboard", theirs);
    // Up to two seconds of pumping, so the layer learns that xclip took the clipboard from it.
    for (int i = 0; i < 200 && selections_->Holds(DesktopSelection::Clipboard); ++i, usleep(10000)) {
        for (layer::InputEvent e; layer::DisplayNextInput(&e);) {
        }
    }
    EXPECT_FALSE(selections_->Holds(DesktopSelection::Clipboard)) << "the other program took it";
    // xclip serves one read only, so this Request is the one it answers before exiting.
    EXPECT_EQ(selections_->Request(DesktopSelection::Clipboard).value_or("<none>"), theirs);
    End(server);

    // With 65535 units this is 524297 bytes, more than two full requests; only the size is
    // compared.
    std::string large(XMaxRequestSize(peer_) * 4 * 2 + 17, 'x');
    server = ServeOnce("primary", large);
    EXPECT_EQ(selections_->Request(DesktopSelection::Primary).value_or("<none>").size(), large.size());
    End(server);
}

TEST_F(X11Selection, ASelectionNobodyHoldsOrAnswersGivesNothing) {
    // A holder that never answers: the request gives up within its bound.
    Window silent = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(peer_, XInternAtom(peer_, "CLIPBOARD", False), silent, CurrentTime);
    // XSync puts the ownership on the server before the layer asks.
    XSync(peer_, False);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(selections_->Request(DesktopSelection::Clipboard));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // Once its owner is destroyed the clipboard has no owner, and the request fails at once.
    XDestroyWindow(peer_, silent);
    XSync(peer_, False);
    EXPECT_FALSE(selections_->Request(DesktopSelection::Clipboard));
}

// A clipboard manager, on a connection of its own: asked to save the clipboard, it reads the
// clipboard's text and answers. Gives what it saved, or "<none>" after five seconds.
std::string ManageClipboardOnce(Display* manager, Window window) {
    const Atom clipboard = XInternAtom(manager, "CLIPBOARD", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    XEvent e;
    // Polls every 5 ms until the deadline for an event of that type on the window, leaving it in
    // e.
    auto next = [&](int type) {
        while (std::chrono::steady_clock::now() < deadline) {
            if (XCheckTypedWindowEvent(manager, window, type, &e)) return true;
            usleep(5000);
        }
        return false;
    };
    if (!next(SelectionRequest)) return "<none>";
    // Copied because the next wait overwrites e.
    const XSelectionRequestEvent request = e.xselectionrequest;
    if (request.target != XInternAtom(manager, "SAVE_TARGETS", False)) return "<wrong target>";
    const Atom saved = XInternAtom(manager, "SAVED", False);
    // The manager reads the clipboard into its own window's SAVED property and waits for the
    // layer's notice.
    XConvertSelection(manager, clipboard, XInternAtom(manager, "UTF8_STRING", False), saved, window, CurrentTime);
    std::string text = "<none>";
    // A refused conversion reports no property, so the property must match before it is read.
    if (next(SelectionNotify) && e.xselection.property == saved) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // Deleting on read clears the property; with 8-bit data count is the byte count.
        XGetWindowProperty(manager, window, saved, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        if (data) {
            text.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
    }
    // The answer echoes the request with its property set, which tells the layer the save
    // succeeded.
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.requestor;
    answer.xselection.selection = request.selection;
    answer.xselection.target = request.target;
    answer.xselection.property = request.property;
    answer.xselection.time = request.time;
    XSendEvent(manager, request.requestor, False, NoEventMask, &answer);
    // Nothing else is sent on this connection afterwards, so the event is flushed explicitly.
    XFlush(manager);
    return text;
}

TEST_F(X11Selection, TheClipboardIsHandedToAClipboardManagerAtTheEnd) {
    Display* manager = XOpenDisplay(nullptr);
    ASSERT_NE(manager, nullptr);
    const Window window = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 1, 1, 0, 0, 0);
    // Owning CLIPBOARD_MANAGER is what makes the layer ask this window to save; XSync makes it
    // visible first.
    XSetSelectionOwner(manager, XInternAtom(manager, "CLIPBOARD_MANAGER", False), window, CurrentTime);
    XSync(manager, False);
    ASSERT_TRUE(selections_->Offer(DesktopSelection::Clipboard, "kept \xE2\x82\xAC"));
    std::string saved;
    // SaveClipboard blocks the test thread, so the manager answers from another thread on its own
    // connection.
    std::thread managing([&] { saved = ManageClipboardOnce(manager, window); });
    const auto started = std::chrono::steady_clock::now();
    selections_->SaveClipboard();
    // Measured before the join, so only the layer's wait is timed.
    const auto took = std::chrono::steady_clock::now() - started;
    managing.join();
    EXPECT_EQ(saved, "kept \xE2\x82\xAC");
    EXPECT_LT(took, std::chrono::milliseconds(1500)) << "the manager's answer ends the wait";
    XCloseDisplay(manager);
}

}  // namespace
