// The purchase posts off the frame: while the disk has not taken it the home screen stays, the
// loading circle turns and a second tap buys nothing; the ticket scene opens once it has landed.

#include "HomeFixture.h"

#include "support/PostingWait.h"

#include <chrono>
#include <thread>

namespace {

using SaleWaitTest = HomeFixture;

TEST_F(SaleWaitTest, TheTicketOpensOnlyOnceItsPurchaseHasLandedAndIsPaidOnce) {
    const postingwait::NoWaitInFrame noWait;
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    // Holding the write lock keeps the purchase from landing, which freezes the sale half way for
    // as long as the test needs to look at it.
    postingwait::WriteLock lock(dbFile().string());

    tap("Canvas/ButtonMillion");
    runFrames(5);
    // The first sale is still waiting, so neither the same button nor the other ticket's button
    // may start another.
    tap("Canvas/ButtonMillion");
    tap("Canvas/ButtonHalfMillion");
    runFrames(5);

    EXPECT_EQ(scene().name(), "Home");
    EXPECT_TRUE(controller().selling());
    const engine::SceneObject* circle = scene().find("LoadingCircle");
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->activeInHierarchy());
    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/23|100"}));

    lock.release();
    // The write finishes in real time, not in frame time, so each frame is followed by a short
    // sleep. The limit of 2000 rounds turns a sale that never lands into a failed expectation
    // instead of a hang.
    for (int i = 0; i < 2000 && scene().name() == "Home"; ++i) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(scene().name(), "MillionLottery");
    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/23|75"}));
    // Three taps leave one row and one price taken: 100 - 25 = 75, in the store and in the copy
    // shared between scenes.
    EXPECT_EQ(history().size(), 1u);
    EXPECT_EQ(CrossSceneClass::settings->amount, 75);
}

TEST_F(SaleWaitTest, ARefusedPurchaseTakesTheCircleAwayAndTheNextTapBuys) {
    const postingwait::NoWaitInFrame noWait;
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    // Only the history insert is refused, yet the balance must stay at 100 as well: the price and
    // its row are taken together or not at all.
    inspect::refuseWrites(dbFile(), "insert on log");
    tap("Canvas/ButtonMillion");
    // A refusal leaves the scene on Home, so the end of the sale has to be read from selling() and
    // not from a scene change.
    for (int i = 0; i < 2000 && controller().selling(); ++i) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(scene().name(), "Home");
    EXPECT_EQ(scene().find("LoadingCircle"), nullptr);
    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/23|100"}));

    inspect::allowWrites(dbFile());
    // This tap can only buy if the failed sale has cleared its selling state.
    tap("Canvas/ButtonMillion");
    for (int i = 0; i < 2000 && scene().name() == "Home"; ++i) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(scene().name(), "MillionLottery");
    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/23|75"}));
}

} // namespace
