#include "platform/common/stable_key.h"

#include "platform/ipc/runtime_folder.h"
#include "tools/progman/desktop_folders.h"
#include "unit/ipc/ipc_fixture.h"

#include <filesystem>

namespace {

// The names other processes and the user's desktop find things by, so that a change of hash,
// width or offset basis shows here. The 32-bit keys are FNV-1a's published values.
TEST(StableKey, IsFnv1aOfTheTextInHex) {
    struct Case {
        const char* text;
        const char* key32;
        const char* key64;
    };
    const Case cases[] = {
        {"", "811c9dc5", "14650fb0739d0383"},
        {"a", "e40c292c", "44bd8ad473cd9906"},
        {"foobar", "bf9cf968", "88fad7c0a8ff07f2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(layer::StableKey32(c.text), c.key32);
        EXPECT_EQ(layer::StableKey64(c.text), c.key64);
    }
}

using StableKeyOfPrefix = IpcTest;

// The runtime folder takes the 64-bit key of the resolved prefix, the desktop tag the 32-bit one.
TEST_F(StableKeyOfPrefix, NamesTheRuntimeFolderAndTheDesktopTag) {
    std::string resolved = std::filesystem::canonical(prefix_).string();
    layer::Profile profile = layer::CurrentProfile();
    profile.prefix = prefix_ + "/../" + std::filesystem::path(prefix_).filename().string();
    layer::SetProfile(profile);

    std::string folder = layer::PrefixRuntimeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.substr(folder.rfind('/') + 1), layer::StableKey64(resolved));
    DesktopFolders desktop = DesktopFoldersOfPrefix("shellopen");
    EXPECT_EQ(desktop.prefix, resolved);
    EXPECT_EQ(desktop.tag, "t98-" + layer::StableKey32(resolved));
}

TEST(StableKey, AnUnresolvablePathIsKeptAsGiven) {
    EXPECT_EQ(layer::CanonicalHostPath("/nonexistent/t98/folder"), "/nonexistent/t98/folder");
    EXPECT_EQ(layer::CanonicalHostPath("/tmp/../tmp"), std::filesystem::canonical("/tmp").string());
}

}  // namespace
