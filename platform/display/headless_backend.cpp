// The headless backend: the screen lives in memory only; with a snapshot folder,
// every present replaces <folder>/screen.png atomically, so another process can
// take a picture of the whole screen at any moment.
#include "platform/display/display_backend.h"
#include "platform/display/png_file.h"

namespace layer {
namespace {

class HeadlessBackend : public ScreenBackend {
public:
    explicit HeadlessBackend(std::string snapshotDir) : snapshotDir_(std::move(snapshotDir)) {}
    const char* Name() const override { return "headless"; }
    void Present(const PixelBuffer& screen, RECT) override {
        if (!snapshotDir_.empty()) WritePngFile(screen, snapshotDir_ + "/screen.png");
    }
    // Nobody types on a screen in memory: input comes from InjectInput alone.
    int InputFd() const override { return -1; }
    bool NextInput(InputEvent*) override { return false; }
    DesktopSelections* Selections() override { return nullptr; }

private:
    std::string snapshotDir_;
};

}  // namespace

std::unique_ptr<ScreenBackend> MakeHeadlessBackend(const std::string& snapshotDir) {
    return std::make_unique<HeadlessBackend>(snapshotDir);
}

}  // namespace layer
