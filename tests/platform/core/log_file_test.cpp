/*
 * Checks that a LogFile copies log lines to disk for exactly as long as it exists. It registers as
 * a sink with the global Log, so the tests compare the sink count before and after.
 */
#include "platform/core/LogFile.h"

#include "support/TempDir.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

using enginetest::TempDir;

TEST(LogFileTest, WritesEveryLineWhileItLivesAndNoneAfter) {
    TempDir dir;
    const std::size_t sinks = engine::Log::sinkCount();
    {
        const engine::LogFile file(dir / "game.log");
        ASSERT_TRUE(file.isOpen());
        engine::Log::info("first");
        engine::Log::error("second");
        // Read while the file is still open, so lines held in a buffer would be missing.
        EXPECT_EQ(dir.read("game.log"), "first\nsecond\n") << "each line flushed as written";
    }
    EXPECT_EQ(engine::Log::sinkCount(), sinks);
    engine::Log::info("third");
    EXPECT_EQ(dir.read("game.log"), "first\nsecond\n");
}

TEST(LogFileTest, AFileThatCannotBeOpenedAddsNoSink) {
    TempDir dir;
    const std::size_t sinks = engine::Log::sinkCount();
    // The parent folders don't exist, so opening fails.
    const engine::LogFile file(dir / "no" / "such" / "folder" / "game.log");
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(engine::Log::sinkCount(), sinks);
}

} // namespace
