// A paid ticket whose kept row cannot be played, and a draw that cannot be kept: the player is
// told, a damaged ticket is closed with its price given back once, and play goes on.

#include "ticket/TicketSceneRun.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "player/StoreQueries.h"
#include "player/TicketInPlayStore.h"
#include "ticket/KeptDrawCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace {

using Bought = TicketSceneRun::Bought;

constexpr std::uint64_t MILLION_BOTH = 3; // main 25, bonus 50
constexpr std::uint64_t HALF_MILLION_WIN = 3;

// The ticket scene's notice, when it is up.
std::string notice(TicketSceneRun& run) {
    engine::SceneObject* label = run.scene().find("TextWinNotSaved");
    return label != nullptr && label->transform().localScale.x > 0.0f
               ? label->getComponent<engine::Text>()->text
               : std::string();
}

// Each row is one way to spoil the save file. The label doubles as the test's name once spaces and
// punctuation are stripped, so two labels must not differ in those alone.
struct Damage {
    const char* label;
    const char* scene;
    bool drawn; // the draw was kept before the damage
    // Runs directly on the save file, past the store, so it can leave values that the store's own
    // writes would not.
    const char* sql;
};

// GoogleTest finds this overload by the argument's type and prints the label; without it a failing
// case would show the struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.label;
}

class DamagedTicketInPlay : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedTicketInPlay, IsToldClosedAndRefundedOnceAndPlayGoesOn) {
    const Damage d = GetParam();
    const bool million = std::string(d.scene) == "MillionLottery";
    // Buying takes this price from the starting 100, leaving 75 or 70; the refund must bring back
    // exactly 100.
    const int price = million ? 25 : 30;
    TicketSceneRun run(Bought{}, d.scene, million ? MILLION_BOTH : HALF_MILLION_WIN, 100);
    if (d.drawn) {
        // The draw goes into the row first and the scratch state is saved by hand, so the
        // statement below spoils a row that already holds both. The undrawn case skips this and
        // damages a ticket that has only been bought.
        ASSERT_TRUE(run.runDraw());
        run.controller().keepScratchState();
    }
    // The damage must be in the file before the scene loads again, because that load is what reads
    // the row back.
    inspect::exec(run.dbFile(), d.sql);

    // The way back in, as RESUME TICKET or a buy button opens it.
    run.load(d.scene);
    run.frames(2);
    TicketController& c = run.controller();
    EXPECT_TRUE(c.ticketDamaged);
    EXPECT_EQ(notice(run), "This ticket could not be read, so it was closed and its " +
                               std::to_string(price) + " QX points were given back.");
    // A closed ticket must not look as if it is still drawing: the indicator is off and no cell
    // has been laid out from the damaged row.
    EXPECT_FALSE(c.circleLoader->activeSelf());
    EXPECT_TRUE(run.scene().findWithTag("Amounts").empty());
    EXPECT_TRUE(run.log().contains("The ticket in play cannot be played"));
    // The price back in one posting; the ticket closed with it.
    EXPECT_EQ(run.store().getSettings().amount, 100);
    // The count asks for the full price in a single row with nothing taken, so a refund split over
    // two rows, or posted twice, would fail here.
    EXPECT_EQ(run.number("select count(*) from log where info = 'Refund for a damaged ticket' "
                         "and amountp = " +
                         std::to_string(price) + " and amountn = 0"),
              1);
    EXPECT_EQ(run.number("select settled from ticket where id = " + std::to_string(run.ticketId)),
              1);
    // The refund is the newest history row at this point, so the highest log id must be the one
    // the closed ticket points to. This ties the closing to its posting.
    EXPECT_EQ(run.number("select winlogid from ticket where id = " + std::to_string(run.ticketId)),
              run.number("select max(id) from log"));
    EXPECT_EQ(run.scene().find("TextPoints")->getComponent<engine::Text>()->text, "100");

    // Home after the usual wait, and the next opening is a new ticket's, not a second refund.
    run.waitSeconds(4.5f);
    EXPECT_EQ(run.scene().name(), "Home");
    // Loading the scene directly charges nothing, so the balance has to stay at 100. A second
    // refund would show as 125 on a Million ticket or 130 on a Half-Million one.
    run.load(d.scene);
    run.frames(2);
    EXPECT_FALSE(run.controller().ticketDamaged);
    EXPECT_EQ(run.number("select count(*) from log where info = 'Refund for a damaged ticket'"), 1);
    EXPECT_EQ(run.store().getSettings().amount, 100);
}

// The rows cover values that cannot be parsed, a column that is gone, and values that read well
// but do not fit the ticket's kind, such as a win of 777. One row is damaged before its draw,
// since reading scratch state does not depend on a draw being there.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedTicketInPlay,
    ::testing::Values(
        Damage{"garbage cells", "MillionLottery", true, "update ticket set cells = '[{\"na'"},
        Damage{"cells of another shape", "MillionLottery", true,
               "update ticket set cells = '{\"a\": 1}'"},
        Damage{"garbage bonus cell", "MillionLottery", true,
               "update ticket set bonuscell = x'00ff10'"},
        Damage{"garbage scratch state", "HalfMillionLottery", true,
               "update ticket set uncovered = x'01ffff'"},
        Damage{"50 MB scratch state", "MillionLottery", true,
               "update ticket set uncovered = zeroblob(50000000)"},
        Damage{"a missing column", "MillionLottery", true,
               "alter table ticket drop column uncovered"},
        Damage{"a win its table cannot pay", "MillionLottery", true,
               "update ticket set amountwon = 2000000000"},
        Damage{"777 on a Half-Million", "HalfMillionLottery", true,
               "update ticket set amountwon = 777"},
        Damage{"a bonus above the bonus draw's top", "MillionLottery", true,
               "update ticket set amountwonbonus = 1000"},
        Damage{"a cell from another picture folder", "HalfMillionLottery", true,
               "update ticket set cells = replace(cells, 'Sprites/HalfMillionLottery/number', "
               "'Sprites/MillionLottery/number')"},
        Damage{"a kind no one knows", "MillionLottery", true, "update ticket set kind = 'gold'"},
        Damage{"an undrawn ticket with garbage state", "HalfMillionLottery", false,
               "update ticket set uncovered = x'0105'"}),
    [](const ::testing::TestParamInfo<Damage>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs each to
        // be unique. "777 on a Half-Million" becomes "777onaHalfMillion".
        std::string name;
        for (const char ch : std::string(info.param.label)) {
            // The cast matters because isalnum is undefined for a negative char, which a plain
            // char can be for bytes outside ASCII.
            if (std::isalnum(static_cast<unsigned char>(ch))) {
                name += ch;
            }
        }
        return name;
    });

TEST(DamagedTicketRefund, ARefusedRefundIsToldAndPaidOnceOnTheNextOpening) {
    TicketSceneRun run(Bought{}, "HalfMillionLottery", HALF_MILLION_WIN, 100);
    ASSERT_TRUE(run.runDraw());
    inspect::exec(run.dbFile(), "update ticket set amountwon = 777");
    // Only the history insert is refused; balance and ticket could still be written on their own.
    // The checks below therefore show that the refund takes effect as a whole or not at all.
    inspect::refuseWrites(run.dbFile(), "insert on log");
    run.load("HalfMillionLottery");
    run.frames(2);
    EXPECT_EQ(notice(run), "This ticket could not be read, and its refund could not be saved "
                           "yet: the save file (scratch.db) cannot be used. Nothing was lost: it "
                           "is refunded when you open it again.");
    // The price of 30 is still gone from the 100, and the ticket below is still open, which is
    // what lets the next opening find it and try again.
    EXPECT_EQ(run.store().getSettings().amount, 70);
    EXPECT_EQ(run.number("select count(*) from ticket where settled = 0"), 1);

    inspect::allowWrites(run.dbFile());
    run.load("HalfMillionLottery");
    run.frames(2);
    // 70 plus the 30 given back. Together with the single refund row and no open ticket left, this
    // shows that the failed first attempt left nothing behind to be counted twice.
    EXPECT_EQ(run.store().getSettings().amount, 100);
    EXPECT_EQ(run.number("select count(*) from log where info = 'Refund for a damaged ticket'"), 1);
    EXPECT_EQ(run.number("select count(*) from ticket where settled = 0"), 0);
}

// A draw that cannot be kept is not shown (it would be lost with the scene) and not silent.
TEST(TicketDrawNotKept, IsToldAndHomeKeepsTheTicketToDrawAgain) {
    for (const char* scene : {"HalfMillionLottery", "MillionLottery"}) {
        SCOPED_TRACE(scene);
        // Seed 3 wins on both kinds, so the refused write carries a real prize and not a zero.
        TicketSceneRun run(Bought{}, scene, 3, 100);
        // The main draw's write for one, the bonus draw's for the other.
        const bool million = std::string(scene) == "MillionLottery";
        inspect::refuseWrites(run.dbFile(), million ? "update of amountwonbonus on ticket"
                                                    : "update of amountwon on ticket");
        // The refusal is set after the purchase and before the draw: the ticket is already paid
        // for and in the file, and only its result cannot be added.
        EXPECT_FALSE(run.runDraw());
        TicketController& c = run.controller();
        EXPECT_EQ(notice(run), "This ticket's draw could not be saved: the save file (scratch.db) "
                               "cannot be used. Nothing was lost: tap HOME and the ticket is kept "
                               "to try again.");
        EXPECT_FALSE(c.circleLoader->activeSelf());
        EXPECT_TRUE(run.log().contains("The ticket's draw was not saved"));
        c.goHome();
        // The flag is static, so it outlives the ticket scene and can still be read while Home is
        // being loaded.
        EXPECT_TRUE(CrossSceneClass::ticketKeptForLater);
        run.frames(2);
        EXPECT_EQ(run.scene().name(), "Home");

        inspect::allowWrites(run.dbFile());
        run.load(scene);
        // The reopened ticket draws afresh now that the write goes through. The row is then read
        // back through the store and compared with what the controller shows, so the player sees
        // the result that was kept.
        ASSERT_TRUE(run.runDraw());
        const auto kept = TicketInPlayStore(run.store()).inPlay();
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->amountWon, run.controller().amountWon);
        // Only a Million ticket has a bonus draw to decide; a Half-Million row must stay without
        // one.
        EXPECT_EQ(kept->bonusDecided(), million);
        // One purchase row in all: opening the kept ticket again did not charge for it a second
        // time.
        EXPECT_EQ(run.number("select count(*) from log where info like 'You bought%'"), 1);
    }
}

// The draw check on its own: what every kind's real draws and layouts pass.
TEST(KeptDrawCheck, EveryRealDrawOfBothKindsPasses) {
    for (const char* scene : {"MillionLottery", "HalfMillionLottery"}) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(scene) + " seed " + std::to_string(seed));
            TicketSceneRun run(Bought{}, scene, seed, 100);
            ASSERT_TRUE(run.runDraw());
            const auto kept = TicketInPlayStore(run.store()).inPlay();
            ASSERT_TRUE(kept.has_value());
            // The check gets the row as read back from the store, not the controller's own values,
            // so a loss in saving or loading would show up too. An empty optional means no problem
            // was found.
            EXPECT_EQ(keptDrawProblem(run.controller().kind(), *kept), std::nullopt);
        }
    }
}

// Told once, not every half second, when the scratch state keeps failing to be saved.
TEST(TicketScratchesNotSaved, SavesThatKeepFailingAreToldOnce) {
    TicketSceneRun run(Bought{}, "MillionLottery", MILLION_BOTH, 100);
    ASSERT_TRUE(run.runDraw());
    // Only the scratch state is refused. The draw was stored before this line, and the
    // settlement's writes are not touched by it.
    inspect::refuseWrites(run.dbFile(), "update of uncovered on ticket");
    // Each wait is longer than the half second between saves, so every scratched cell meets at
    // least one save attempt of its own.
    run.play("tap ButtonPlay\nwait 0.5\nscratch Amount1*\nwait 0.6\nscratch Amount2*\nwait 0.6\n"
             "scratch Amount3*\nwait 0.6\n");
    EXPECT_EQ(notice(run), SCRATCHES_NOT_SAVED);
    const auto lines = run.log().texts();
    // Two or more log lines prove that saving was tried and failed repeatedly; with one failure
    // the test would say nothing about repeated notices.
    EXPECT_GE(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("The ticket's scratches were not saved");
                            }),
              2);
    // The ticket itself plays on: settled and paid as ever.
    inspect::allowWrites(run.dbFile());
    run.play("scratch Amount*\nframes 2\n");
    EXPECT_TRUE(run.controller().gameFinished);
    // 100 less the price of 25 leaves 75, and the win adds 25 from the main game and 50 from the
    // bonus, so 150 in all.
    EXPECT_EQ(run.store().getSettings().amount, 75 + 75);
}

} // namespace
