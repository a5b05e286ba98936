#include "engine/folder_exists.h"

#include "engine_fixture.h"

#include <filesystem>
#include <string>

namespace {

std::string CurrentFolder() {
    char text[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof text, text);
    return length > 0 && length < sizeof text ? text : "";
}

}  // namespace

// Entering folders moves the whole process: each test goes back to the host folder it found.
class FolderExistsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hostFolder_ = std::filesystem::current_path();
    }
    void TearDown() override {
        std::filesystem::current_path(hostFolder_);
        EngineTest::TearDown();
    }

private:
    std::filesystem::path hostFolder_;
};

TEST_F(FolderExistsTest, OnlyAFolderThatCanBeEnteredExistsAndTheCurrentFolderStays) {
    MakeFolders("C:\\Start");
    PutFile("C:\\Tesmara\\README.TXT", "text");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Start"));
    struct Case {
        const char* folder;
        bool exists;
    };
    const Case cases[] = {
        {"C:\\Tesmara", true},
        {"c:\\TESMARA", true},          // letter case does not matter
        {"C:", true},                   // a drive root, as the dialog's text gives it without its backslash
        {"C:\\Missing", false},
        {"C:\\Missing\\Deeper", false},
        {"C:\\Tesmara\\README.TXT", false},  // a file is no folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(FolderExists(c.folder), c.exists);
        EXPECT_EQ(CurrentFolder(), "C:\\Start");
    }
}

// The current folder does not fit in MAX_PATH: without a way back the folder is not entered,
// and it is not reported as existing on the strength of anything else.
TEST_F(FolderExistsTest, WithoutAWayBackNothingIsEnteredAndTheFolderCountsAsMissing) {
    MakeFolders("C:\\Tesmara");
    std::filesystem::path deep = Host("C:\\");
    for (int level = 0; level < 7; ++level) deep /= std::string(40, 'd');  // C: and 7 * 41
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    char text[MAX_PATH];
    ASSERT_GE(GetCurrentDirectoryA(sizeof text, text), sizeof text);
    std::filesystem::path before = std::filesystem::current_path();

    EXPECT_FALSE(FolderExists("C:\\Tesmara"));
    EXPECT_EQ(std::filesystem::current_path(), before);
}
