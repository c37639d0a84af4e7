// The settlement's posting runs off the frame: while the disk has not taken it, the frames go on
// with the loading circle turning and nothing announced; CHECK TICKET again posts nothing more,
// HOME waits for it, and the scene's end lets it land rather than cut it short.

#include "ticket/TicketSceneRun.h"

#include "platform/core/SceneObject.h"
#include "player/CrossSceneClass.h"
#include "player/StoreQueries.h"
#include "support/PostingWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Bought = TicketSceneRun::Bought;

// Scratching the last amount is what starts the settlement, so each test takes the write lock
// before it plays this.
const char* SCRATCH_EVERYTHING = "tap ButtonPlay\nwait 0.5\nscratch Amount*\nframes 2\n";

// The seed fixes the draw, and the first test checks that it really yields this total. The balance
// sums of the other tests rely on that.
struct Settlement {
    const char* scene;
    std::uint64_t seed;
    int price;
    int total; // 0: a loss
};

class TicketSettlementWait : public ::testing::TestWithParam<Settlement> {};

// A null loader counts as not shown.
bool loaderShown(TicketSceneRun& run) {
    const engine::SceneObject* loader = run.controller().circleLoader.get();
    return loader != nullptr && loader->activeSelf();
}

} // namespace

TEST_P(TicketSettlementWait, NothingIsShownUntilThePostingLandsAndItLandsOnce) {
    const Settlement s = GetParam();
    // Built before the run, so it is destroyed after it and still stands while the run shuts down.
    const postingwait::NoWaitInFrame noWait;
    TicketSceneRun run(Bought{}, s.scene, s.seed, 100);
    ASSERT_TRUE(run.runDraw());
    ASSERT_EQ(run.controller().amountWon + run.controller().amountWonBonus, s.total);
    // Taken only after the draw, which has to reach the store as well: a lock held earlier would
    // keep runDraw from finishing.
    postingwait::WriteLock lock(run.dbFile());
    run.play(SCRATCH_EVERYTHING);
    run.play("frames 10\ntap ButtonCheck\nframes 10\n");

    // Waiting: the circle turns, nothing is announced, the ticket is still in play.
    EXPECT_TRUE(run.controller().settling);
    EXPECT_TRUE(loaderShown(run));
    EXPECT_FALSE(run.controller().PanelWin->activeSelf());
    EXPECT_FALSE(run.settled());
    // Only the price is gone so far: 100 - 25 = 75, even when the ticket has won 75.
    EXPECT_EQ(run.store().getSettings().amount, 100 - s.price);

    lock.release();
    // Frames keep running while the short sleeps give the posting real time to land. The bound of
    // 2000 rounds turns a stuck posting into a failed assertion instead of a hang.
    for (int i = 0; i < 2000 && run.controller().settling; ++i) {
        run.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(run.controller().settling);
    EXPECT_FALSE(loaderShown(run));
    EXPECT_FALSE(run.controller().winUnsaved);
    EXPECT_TRUE(run.settled());
    EXPECT_EQ(run.store().getSettings().amount, 100 - s.price + s.total);
    // The second CHECK TICKET during the wait posted nothing.
    EXPECT_EQ(run.number("select count(*) from log where amountp > 0"), s.total > 0 ? 1 : 0);
    if (s.total > 0) {
        // The panel opens only after the win's moment, so the clock is moved just past it.
        run.waitSeconds(TicketController::WIN_MOMENT + 0.1f);
        EXPECT_TRUE(run.controller().PanelWin->activeSelf());
    }
}

TEST_P(TicketSettlementWait, HomeDuringTheWaitGoesHomeOnceThePostingHasLanded) {
    const Settlement s = GetParam();
    const postingwait::NoWaitInFrame noWait;
    TicketSceneRun run(Bought{}, s.scene, s.seed, 100);
    ASSERT_TRUE(run.runDraw());
    postingwait::WriteLock lock(run.dbFile());
    run.play(SCRATCH_EVERYTHING);
    run.play("tap ButtonCheck\nframes 2\ntap ButtonHome\nframes 10\n");
    // The tap on HOME has been taken, yet the scene must stay until the posting lands.
    EXPECT_EQ(run.scene().name(), s.scene);
    EXPECT_FALSE(run.settled());

    lock.release();
    for (int i = 0; i < 2000 && run.scene().name() == s.scene; ++i) {
        run.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(run.scene().name(), s.scene);
    EXPECT_TRUE(run.settled());
    // The ticket is settled by now, so nothing may be left marked for resuming.
    EXPECT_FALSE(CrossSceneClass::ticketKeptForLater);
    EXPECT_EQ(run.store().getSettings().amount, 100 - s.price + s.total);
}

TEST_P(TicketSettlementWait, TheScenesEndLetsThePostingLand) {
    const Settlement s = GetParam();
    const postingwait::NoWaitInFrame noWait;
    TicketSceneRun run(Bought{}, s.scene, s.seed, 100);
    ASSERT_TRUE(run.runDraw());
    // Held by pointer so that the other thread can release it with reset().
    auto lock = std::make_unique<postingwait::WriteLock>(run.dbFile());
    run.play(SCRATCH_EVERYTHING);
    run.play("tap ButtonCheck\nframes 2\n");
    ASSERT_TRUE(run.controller().settling);
    // The lock goes while the scene is being replaced, which waits for the posting.
    std::thread releaser([&lock] {
        // Long enough for the load below to begin while the store is still locked.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.reset();
    });
    // This call blocks until the posting lands, so the thread making it could not release the lock
    // itself.
    run.load(s.scene);
    // The thread uses the local lock by reference, so it must end before the test returns.
    releaser.join();
    EXPECT_TRUE(run.settled());
    // A win ends at 100 - 25 + 75 = 150. Charging a second price on the reload would leave 125.
    EXPECT_EQ(run.store().getSettings().amount, 100 - s.price + s.total);
    EXPECT_EQ(run.number("select count(*) from ticket where settled = 0"), 0);
}

// One win and a loss of each kind, ending at balances of 150, 75 and 70.
INSTANTIATE_TEST_SUITE_P(Kinds, TicketSettlementWait,
                         ::testing::Values(Settlement{"MillionLottery", 3, 25, 75},
                                           Settlement{"MillionLottery", 1, 25, 0},
                                           Settlement{"HalfMillionLottery", 1, 30, 0}));

TEST(TicketDrawWait, TheCellsShowOnlyOnceTheDrawIsKept) {
    for (const char* scene : {"MillionLottery", "HalfMillionLottery"}) {
        SCOPED_TRACE(scene);
        const postingwait::NoWaitInFrame noWait;
        TicketSceneRun run(Bought{}, scene, 3, 100);
        // Locked before the first frame, so here it is the draw that has to wait, not the
        // settlement.
        auto lock = std::make_unique<postingwait::WriteLock>(run.dbFile());
        run.frames(120);
        EXPECT_FALSE(run.controller().secondCoFinished);
        EXPECT_TRUE(run.scene().findWithTag("Amounts").empty());
        EXPECT_TRUE(loaderShown(run));

        lock.reset();
        bool drawn = false;
        for (int i = 0; i < 2000 && !drawn; ++i) {
            // runDraw may report false while the store is still catching up, so it is asked again.
            drawn = run.runDraw();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(drawn);
        EXPECT_FALSE(loaderShown(run));
        EXPECT_FALSE(run.scene().findWithTag("Amounts").empty());
        // The cells must be in the ticket's row by the time they show.
        EXPECT_GT(run.number("select length(cells) from ticket where id = " +
                             std::to_string(run.ticketId)),
                  0);
    }
}
