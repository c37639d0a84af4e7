// A ticket whose settlement the store refuses stays in play: it is not announced, and settling
// it again (CHECK TICKET, or the ticket resumed on a later visit) pays it exactly once.

#include "ticket/TicketSceneRun.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/StoreQueries.h"
#include "player/TicketInPlayStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bought = TicketSceneRun::Bought;

const char* SCRATCH_EVERYTHING = "tap ButtonPlay\nwait 0.5\nscratch Amount*\nframes 2\n";
const char* SCRATCH_RESUMED = "scratch Amount*\nframes 2\n";

float noticeScale(TicketSceneRun& run) {
    return run.scene().find("TextWinNotSaved")->transform().localScale.x;
}

enum class Retry { CheckTicket, Resume };

struct UnsavedWin {
    const char* scene;
    std::uint64_t seed;
    int price;
    int total;
    Retry retry;
    // The write refused: the win's history row, or the ticket's close after it in the same
    // transaction, which must take the history row and the balance back with it.
    const char* refused;
};

class TicketUnsavedWin : public ::testing::TestWithParam<UnsavedWin> {};

TEST_P(TicketUnsavedWin, StaysInPlayUnannouncedAndIsPaidOnceWhenSettledAgain) {
    const UnsavedWin w = GetParam();
    TicketSceneRun run(Bought{}, w.scene, w.seed, 100);
    ASSERT_TRUE(run.runDraw());
    ASSERT_EQ(run.controller().amountWon + run.controller().amountWonBonus, w.total);
    inspect::refuseWrites(run.dbFile(), w.refused);
    run.play(SCRATCH_EVERYTHING);

    EXPECT_TRUE(run.controller().winUnsaved);
    EXPECT_FALSE(run.controller().PanelWin->activeSelf());
    EXPECT_FLOAT_EQ(noticeScale(run), 1.0f);
    EXPECT_FALSE(run.settled());
    EXPECT_EQ(run.store().getSettings().amount, 100 - w.price);
    EXPECT_EQ(run.number("select count(*) from log where amountp > 0"), 0);

    inspect::allowWrites(run.dbFile());
    if (w.retry == Retry::CheckTicket) {
        run.play("tap ButtonCheck\nframes 2\n");
    } else {
        // HOME, or a kill: the ticket opens again on its kept cells and settles from there.
        run.load(w.scene);
        ASSERT_TRUE(run.controller().resumed);
        run.play(SCRATCH_RESUMED);
    }
    EXPECT_FALSE(run.controller().winUnsaved);
    run.waitSeconds(TicketController::WIN_MOMENT + 0.1f); // the win's moment, then its panel
    EXPECT_TRUE(run.controller().PanelWin->activeSelf());
    EXPECT_TRUE(run.settled());
    EXPECT_EQ(run.number("select winlogid from ticket where id = " + std::to_string(run.ticketId)),
              run.number("select max(id) from log"));

    // Settled once: nothing resumes it, nothing pays it again.
    run.controller().CheckWin();
    run.load(w.scene);
    EXPECT_FALSE(run.controller().resumed);
    EXPECT_EQ(run.store().getSettings().amount, 100 - w.price + w.total);
    EXPECT_EQ(run.number("select count(*) from log where amountp > 0"), 1);
    EXPECT_EQ(run.number("select sum(amountp) from log"), w.total);
}

INSTANTIATE_TEST_SUITE_P(
    Retries, TicketUnsavedWin,
    ::testing::Values(
        UnsavedWin{"MillionLottery", 3, 25, 75, Retry::CheckTicket, "insert on log"},
        UnsavedWin{"MillionLottery", 3, 25, 75, Retry::Resume, "insert on log"},
        UnsavedWin{"MillionLottery", 3, 25, 75, Retry::Resume, "update of settled on ticket"},
        UnsavedWin{"HalfMillionLottery", 3, 30, 30, Retry::CheckTicket, "insert on log"},
        UnsavedWin{"HalfMillionLottery", 3, 30, 30, Retry::Resume, "insert on log"},
        UnsavedWin{"HalfMillionLottery", 3, 30, 30, Retry::CheckTicket,
                   "update of settled on ticket"}),
    [](const ::testing::TestParamInfo<UnsavedWin>& info) {
        return std::string(info.param.scene) +
               (info.param.retry == Retry::CheckTicket ? "CheckTicket" : "Resume") +
               (std::string(info.param.refused) == "insert on log" ? "" : "RefusedClose");
    });

TEST(TicketUnsavedLoss, IsShownAsALossAndClosedWhenItResumes) {
    TicketSceneRun run(Bought{}, "MillionLottery", 1, 100);
    ASSERT_TRUE(run.runDraw());
    ASSERT_EQ(run.controller().amountWon + run.controller().amountWonBonus, 0);
    inspect::refuseWrites(run.dbFile(), "update of settled on ticket");
    run.play(SCRATCH_EVERYTHING);

    // A loss pays nothing, so it is told as it is; the ticket is closed later.
    EXPECT_EQ(run.scene().find("TextFinished")->getComponent<engine::Text>()->text,
              "You didn't win...");
    EXPECT_FLOAT_EQ(noticeScale(run), 1.0f);
    EXPECT_NE(run.scene()
                  .find("TextWinNotSaved")
                  ->getComponent<engine::Text>()
                  ->text.find("This ticket could not be closed yet"),
              std::string::npos);
    EXPECT_FALSE(run.settled());
    EXPECT_TRUE(run.log().contains("was not saved"));
    EXPECT_EQ(run.store().getSettings().amount, 75);
    run.waitSeconds(4.5f);
    EXPECT_EQ(run.scene().name(), "Home");

    // The home screen posts its own daily bonus; the loss itself pays nothing, now or later.
    inspect::allowWrites(run.dbFile());
    run.load("MillionLottery");
    ASSERT_TRUE(run.controller().resumed);
    run.play(SCRATCH_RESUMED);
    EXPECT_TRUE(run.settled());
    EXPECT_EQ(run.store().getSettings().amount,
              75 + run.number("select coalesce(sum(amountp), 0) from log"));
    EXPECT_EQ(run.number("select count(*) from log where info like 'You won%'"), 0);
    run.load("MillionLottery");
    EXPECT_FALSE(run.controller().resumed);
}

// The balance changed outside the game while the ticket was played: the win is not written over
// it, the player is told why, and CHECK TICKET pays it on top of what the store holds.
TEST(TicketWinOverAChangedBalance, IsRefusedWithTheReasonAndPaidFromTheStoreOnRetry) {
    TicketSceneRun run(Bought{}, "HalfMillionLottery", 3, 100);
    ASSERT_TRUE(run.runDraw());
    ASSERT_EQ(run.controller().amountWon, 30);
    inspect::exec(run.dbFile(), "update settings set totalamount = 500");
    run.play(SCRATCH_EVERYTHING);

    EXPECT_TRUE(run.controller().winUnsaved);
    EXPECT_EQ(run.scene().find("TextWinNotSaved")->getComponent<engine::Text>()->text,
              "Your win of 30 QX points could not be saved yet: the saved balance was changed "
              "outside this game (is it running twice?). Nothing was lost: press CHECK TICKET to "
              "try again.");
    EXPECT_EQ(run.store().getSettings().amount, 500);
    EXPECT_FALSE(run.settled());

    run.play("tap ButtonCheck\nframes 2\n");
    EXPECT_FALSE(run.controller().winUnsaved);
    EXPECT_EQ(run.store().getSettings().amount, 530);
    EXPECT_TRUE(run.settled());
    EXPECT_EQ(run.number("select count(*) from log where amountp = 30"), 1);
}

} // namespace
