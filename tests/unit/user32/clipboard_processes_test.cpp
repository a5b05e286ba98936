// The clipboard shared by the processes of a prefix, with no desktop to hold it.
#include "conformance/clipboard_helpers.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/win32.h"
#include "unit/kernel32/fresh_prefix.h"

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ClipboardProcessesTest : public FreshPrefix {
protected:
    void TearDown() override {
        std::filesystem::remove(StorePath());
        FreshPrefix::TearDown();
    }
    static std::string StorePath() { return layer::PrefixRuntimeFolder() + "/clipboard"; }

    // Runs body in a child process and returns its exit status.
    template <typename Body>
    static pid_t Spawn(Body body) {
        pid_t child = fork();
        if (child == 0) _exit(body());
        return child;
    }
    static bool ExitedCleanly(pid_t child) {
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(ClipboardProcessesTest, TextCopiedByAProgramThatEndedReachesAnother) {
    ASSERT_FALSE(layer::PrefixRuntimeFolder().empty());
    pid_t child = Spawn([] { return PutTextOnClipboard(nullptr, "from a program now gone") ? 0 : 1; });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(ExitedCleanly(child));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(ClipboardText(nullptr), "from a program now gone");
}

// Two programs copying at once: a reader sees one whole text or the other, never a mixture.
TEST_F(ClipboardProcessesTest, ReadersSeeOneWholeCopyWhileTwoProgramsCopy) {
    ASSERT_FALSE(layer::PrefixRuntimeFolder().empty());
    const std::string texts[2] = {std::string(20000, 'A'), std::string(30000, 'B')};
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = Spawn([&, w] {
            for (int i = 0; i < 100; ++i)
                if (!PutTextOnClipboard(nullptr, texts[w].c_str())) return 1;
            return 0;
        });
        ASSERT_GT(writers[w], 0);
    }
    // Read for as long as either still copies.
    int partial = 0, whole = 0, running = 2;
    bool clean[2] = {false, false};
    while (running > 0) {
        const std::string seen = ClipboardText(nullptr);
        if (seen == texts[0] || seen == texts[1]) ++whole;
        else partial += seen != "<none>";
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            if (writers[w] > 0 && waitpid(writers[w], &status, WNOHANG) == writers[w]) {
                clean[w] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                writers[w] = 0;
                --running;
            }
        }
    }
    EXPECT_TRUE(clean[0] && clean[1]);
    EXPECT_GT(whole, 0);
    EXPECT_EQ(partial, 0);
    const std::string last = ClipboardText(nullptr);
    EXPECT_TRUE(last == texts[0] || last == texts[1]);
}

// A store cut short or written by something else reads as an empty clipboard.
TEST_F(ClipboardProcessesTest, ADamagedStoreReadsAsEmpty) {
    ASSERT_FALSE(layer::PrefixRuntimeFolder().empty());
    for (const char* damaged : {"T98CLIP1 1\n1 999999\nshort", "T98CLIP1 1\n1", "something else", ""}) {
        std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << damaged;
        EXPECT_EQ(ClipboardText(nullptr), "<none>") << damaged;
    }
    EXPECT_TRUE(PutTextOnClipboard(nullptr, "whole again"));
    EXPECT_EQ(ClipboardText(nullptr), "whole again");
}

}  // namespace
