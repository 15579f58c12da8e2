// The log belongs to whoever runs the game (the application, a test): lines
// go to the newest live Log, its file and its listener, and nowhere once none
// lives.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "support/test_world.h"

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

namespace {
// Copies the whole stream buffer in one go. A file that could not be opened adds nothing, so the
// result is "" and the caller's comparison fails instead of an exception.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(Log, LinesGoToTheNewestLiveLogAndBackToTheOlderOnceItGoes) {
    testing_support::TempDir dir;
    const auto outerFile = dir.path() / "outer.log", innerFile = dir.path() / "inner.log";
    {
        Log outer;
        ASSERT_TRUE(outer.openFile(outerFile.string()));
        engine::logMessage("to the outer");
        {
            // The inner log lives in a scope of its own, so it ends first and the outer one is in
            // use again for the third line.
            Log inner;
            ASSERT_TRUE(inner.openFile(innerFile.string()));
            EXPECT_EQ(Log::inUse(), &inner);
            engine::logError("to the inner");
        }
        EXPECT_EQ(Log::inUse(), &outer);
        engine::logMessage("to the outer again");
    }
    // Both logs have ended by now, so their files are closed before they are read. The error must
    // be absent here, as a line goes to one log and not to the older ones too.
    EXPECT_EQ(contents(outerFile), "message: to the outer\nmessage: to the outer again\n");
    EXPECT_EQ(contents(innerFile), "error: to the inner\n") << "its file was closed with it";
}

TEST(Log, ACaptureListensToTheLogInUseOrToOneOfItsOwnWhereNoneLives) {
    struct Case {
        const char* what;
        bool withLog;
    };
    for (const Case c : {Case{"beside an application's log", true}, Case{"with no log at all", false}}) {
        SCOPED_TRACE(c.what);
        // Made before the captures and outliving them. Without it the pointer is null, which is
        // also what inUse() must return at the end.
        std::unique_ptr<Log> app = c.withLog ? std::make_unique<Log>() : nullptr;
        {
            LogCapture outer;
            {
                LogCapture inner;
                engine::logError("heard by both");
                EXPECT_EQ(inner.errorCount(), 1u);
            }
            // The inner capture has ended, and its end must not cut off the outer one.
            engine::logMessage("heard by the outer");
            EXPECT_EQ(outer.joined(), "error: heard by both\nmessage: heard by the outer\n");
        }
        EXPECT_EQ(Log::inUse(), app.get()) << "a capture's own log goes with it";
        engine::logMessage("heard by no one");  // and does not fail
    }
}
