/*
 * Drives the bookkeeping that decides when stored data needs copying and whether frames must wait
 * for it. A commit asks for a copy, and its flag says whether frames are held until a copy begun
 * afterwards has finished. The tests call committed, copyStarted and copyFinished by hand, in the
 * order a real copy would.
 */
#include "platform/device/StoreSync.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

class StoreSyncTest : public ::testing::Test {
protected:
    // Syncing is off until enabled; the StoreSyncOff test builds its own object to cover that
    // state.
    void SetUp() override {
        engine::Log::setSdlOutput(false);
        sync.enable();
    }
    engine::StoreSync sync;
};

TEST(StoreSyncOff, CountsNothingAndHoldsNothing) {
    engine::StoreSync sync;
    sync.committed(true);
    EXPECT_FALSE(sync.copyWanted());
    EXPECT_FALSE(sync.holdsFrame());
}

TEST_F(StoreSyncTest, APostingHoldsFramesUntilACopyMadeAfterItHasLanded) {
    EXPECT_FALSE(sync.holdsFrame());
    sync.committed(true);
    EXPECT_TRUE(sync.holdsFrame());
    ASSERT_TRUE(sync.copyWanted());
    sync.copyStarted();
    EXPECT_FALSE(sync.copyWanted()) << "one copy at a time";
    EXPECT_TRUE(sync.holdsFrame());
    sync.copyFinished("");
    EXPECT_FALSE(sync.holdsFrame());
    EXPECT_FALSE(sync.copyWanted());
}

TEST_F(StoreSyncTest, APostingMadeWhileACopyIsUnderWayWaitsForTheNextCopy) {
    sync.committed(false); // the scratch state, copied in the background
    EXPECT_FALSE(sync.holdsFrame());
    sync.copyStarted();
    // The running copy cannot contain this commit, so its end must neither release the frame nor
    // cancel the wish for another copy.
    sync.committed(true); // after the copy took its snapshot
    sync.copyFinished("");
    EXPECT_TRUE(sync.holdsFrame()) << "the landed copy does not hold the posting";
    ASSERT_TRUE(sync.copyWanted());
    sync.copyStarted();
    sync.copyFinished("");
    EXPECT_FALSE(sync.holdsFrame());
}

TEST_F(StoreSyncTest, AFailedCopyReleasesTheFrameAndRefusesTheStorage) {
    sync.committed(true);
    sync.copyStarted();
    sync.copyFinished("QuotaExceededError");
    EXPECT_FALSE(sync.holdsFrame()) << "the player is told instead of waiting for ever";
    EXPECT_TRUE(sync.refused());
    EXPECT_EQ(sync.refusal(), "QuotaExceededError");
    // A refusal lasts: later commits no longer ask for a copy.
    sync.committed(true);
    EXPECT_FALSE(sync.copyWanted());
}

} // namespace
