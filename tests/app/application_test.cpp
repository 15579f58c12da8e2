// The main loop run in-process, for what only a probe inside it can cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/application.h"
#include "engine/core/engine_system.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "support/test_world.h"

namespace {

struct Fault : std::runtime_error {
    Fault() : std::runtime_error("a fault no hook catches") {}
};

// Throws out of the frame's drawing step, which no hook guard covers.
class ThrowAtFrame : public engine::EngineSystem {
public:
    explicit ThrowAtFrame(uint64_t frame) : frame_(frame) {}
    void onPresent(engine::World& world) override {
        if (world.clock().frameCount() >= frame_) throw Fault();
    }

private:
    uint64_t frame_;
};

}  // namespace

// Regression: the store's end-of-frame saver was ended before the world,
// whose teardown then called it (caught by AddressSanitizer), and what the
// destroy hooks saved never reached the file.
TEST(RunEndedByAFault, TheWorldEndsBeforeWhatItUsesAndTheStoreIsWritten) {
    testing_support::TempDir dir;
    app::Options options;
    options.headless = true;
    options.scene = "Level1";
    options.frames = 100;
    options.seed = 1;
    options.prefsPath = (dir.path() / "prefs.json").string();
    EXPECT_THROW(app::run(options, [](engine::World& world) { world.addOwnedSystem(std::make_unique<ThrowAtFrame>(3)); }),
                 Fault);

    engine::PrefsStore store(options.prefsPath);
    store.load();
    EXPECT_EQ(store.getInt("lastLevelCosen"), 1) << "chosen before the loop, saved at the end of the first frame";
    EXPECT_TRUE(store.hasKey("coins")) << "the game status writes its keys when it is destroyed";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}
