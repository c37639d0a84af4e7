/*
 * Plays ticket scenes on scripted input and checks that a bought ticket keeps its draw, its
 * scratches and its payment when the scene is left and opened again. Each test builds its own
 * TicketSceneRun from a scene name, a seed and the number 100, lets the draw run, and then
 * interrupts it by loading a scene or going home. What follows is compared in three places: the
 * controller, the ticket read back from the store, and the log table in the database. The
 * precondition checks come first, because a seed that drew another result would make the later
 * expectations meaningless.
 */
#include "ticket/TicketSceneRun.h"

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "player/StoreQueries.h"
#include "player/TicketInPlayStore.h"
#include "ticket/Amount.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Bought = TicketSceneRun::Bought;

// Seeds whose draw gives a known result (each test checks its precondition).
constexpr std::uint64_t MILLION_BOTH = 3; // main 25, bonus 50
// Loses in both draws: main 0, bonus 0.
constexpr std::uint64_t MILLION_LOSS = 1;
constexpr std::uint64_t HALF_MILLION_WIN = 3; // 30
// Set just before a scene is loaded again, so that a draw wrongly repeated would run on other
// random numbers and not reproduce the first result by luck.
constexpr std::uint64_t OTHER_SEED = 99;

// The tap on ButtonPlay is for a ticket opened the first time. A resumed ticket starts on its
// cells with no intro panel, so its script below leaves the tap out.
const char* SCRATCH_EVERYTHING = "tap ButtonPlay\nwait 0.5\nscratch Amount*\nframes 2\n";
const char* SCRATCH_RESUMED = "scratch Amount*\nframes 2\n";

// What a player sees of the cells: name, id, place and the picture under the cover.
std::vector<std::string> cellsShown(engine::Scene& scene) {
    std::vector<std::string> shown;
    for (engine::SceneObject* cell : scene.findWithTag("Amounts")) {
        const auto* amount = cell->getComponent<Amount>();
        const engine::Vec3 at = cell->transform().localPosition;
        // The texts are compared whole and in scene order, so a swapped cell, a moved one or
        // another picture all count as a difference. A cell without a picture reads "nothing".
        shown.push_back(cell->name() + " id " + std::to_string(amount->id) + " at " +
                        std::to_string(at.x) + "," + std::to_string(at.y) + " shows " +
                        (amount->NumberPic ? amount->NumberPic->name : std::string("nothing")));
    }
    return shown;
}

// Reads the ticket from the store on every call, so tests see what was kept and not what the
// controller remembers. It throws where there is none, since ASSERT macros can't be used in a
// function that returns a value.
TicketInPlay keptTicket(TicketSceneRun& run) {
    const auto ticket = TicketInPlayStore(run.store()).find(run.ticketId);
    if (!ticket) {
        throw std::runtime_error("no kept ticket");
    }
    return *ticket;
}

// Queries the database file directly, without going through the store's own methods.
long long number(TicketSceneRun& run, const std::string& sql) {
    return inspect::number(run.dataFolder() + "/scratch.db", sql);
}

// One scene with the seed that gives the stated prizes. A bonus of 0 means the bonus was drawn and
// lost; -1 means this kind has no bonus draw.
struct KindCase {
    const char* scene;
    std::uint64_t seed;
    int main;
    int bonus;
};

// Names a case in test output.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.scene << " main " << c.main << " bonus " << c.bonus;
}

class KeptTicket : public ::testing::TestWithParam<KindCase> {};

TEST_P(KeptTicket, TheDrawIsKeptAsTheCellsAreLaidOut) {
    const KindCase k = GetParam();
    TicketSceneRun run(Bought{}, k.scene, k.seed, 100);
    // The controller knows its ticket before anything is drawn.
    ASSERT_EQ(run.controller().keptTicket, run.ticketId);
    ASSERT_TRUE(run.runDraw());

    const TicketInPlay ticket = keptTicket(run);
    EXPECT_EQ(ticket.amountWon, k.main);
    ASSERT_EQ(ticket.cells.size(), 6u);
    std::vector<std::string> keptNames;
    for (const CellPlan& cell : ticket.cells) {
        keptNames.push_back(cell.name);
    }
    if (k.bonus >= 0) {
        EXPECT_EQ(ticket.amountWonBonus, k.bonus);
        ASSERT_TRUE(ticket.bonusCell.has_value());
        // The bonus cell's id tells the outcome: a bonus of 50 expects 999, a bonus of 0 expects
        // 9.
        EXPECT_EQ(ticket.bonusCell->id, k.bonus > 0 ? 999 : 9);
        // Added last because the scene lists the bonus cell after the six main ones, and the
        // comparison below depends on order.
        keptNames.push_back(ticket.bonusCell->name);
    } else {
        EXPECT_FALSE(ticket.bonusDecided());
    }
    std::vector<std::string> sceneNames;
    for (engine::SceneObject* cell : run.scene().findWithTag("Amounts")) {
        sceneNames.push_back(cell->name());
    }
    EXPECT_EQ(sceneNames, keptNames);
    EXPECT_FALSE(ticket.settled);
}

TEST_P(KeptTicket, AResumedTicketShowsTheSameCellsAndPaysItsDrawOnce) {
    const KindCase k = GetParam();
    TicketSceneRun run(Bought{}, k.scene, k.seed, 100);
    ASSERT_TRUE(run.runDraw());
    const std::vector<std::string> before = cellsShown(run.scene());

    // The scene ends without a settlement (HOME, a kill) and the ticket opens again.
    engine::Random::seed(OTHER_SEED);
    run.load(k.scene);
    // Fetched after the load, so the checks look at the controller of the newly opened scene.
    TicketController& c = run.controller();
    EXPECT_TRUE(c.resumed);
    EXPECT_EQ(c.keptTicket, run.ticketId);
    run.frames(2);
    EXPECT_EQ(cellsShown(run.scene()), before);
    // Straight on the cells: drawn already, CHECK TICKET usable, no intro panel or banner.
    EXPECT_TRUE(c.hasBonus ? c.fourthCoFinished : c.secondCoFinished);
    EXPECT_TRUE(c.WinningLotteriesList.empty());
    EXPECT_FALSE(c.circleLoader->activeSelf());
    EXPECT_TRUE(run.scene().find("ButtonCheck")->getComponent<engine::Button>()->interactable);
    EXPECT_FALSE(run.ads->banner().visible);

    run.play(SCRATCH_RESUMED);
    ASSERT_TRUE(c.gameFinished);
    // Turns the -1 of a kind without bonus into 0: 30 + 0 = 30, while both wins of the other kind
    // give 25 + 50 = 75.
    const int total = k.main + std::max(k.bonus, 0);
    EXPECT_EQ(c.won, total > 0);
    // The price has been taken once from the 100: 25 for MillionLottery, leaving 75, and 30 for
    // the other, leaving 70. With the wins that makes 150 and 100.
    EXPECT_EQ(run.store().getSettings().amount,
              (std::string(k.scene) == "MillionLottery" ? 75 : 70) + total);
    // Main and bonus prizes are paid in a single log row, so 25 and 50 appear as one row of 75. A
    // loss has no row with a positive amount.
    EXPECT_EQ(number(run, "select count(*) from log where amountp > 0"), total > 0 ? 1 : 0);
    EXPECT_EQ(number(run, "select coalesce(sum(amountp), 0) from log"), total);
    const TicketInPlay closed = keptTicket(run);
    EXPECT_TRUE(closed.settled);
    if (total > 0) {
        // The settled ticket points to its win's log row, which must also be the newest one. A
        // lost ticket points to none.
        EXPECT_EQ(closed.winLogId, number(run, "select max(id) from log"));
    } else {
        EXPECT_EQ(closed.winLogId, std::nullopt);
    }

    // Settled: the scene opened again is no longer this ticket.
    run.load(k.scene);
    EXPECT_EQ(run.controller().keptTicket, std::nullopt);
    EXPECT_FALSE(run.controller().resumed);
}

// Covers a win in both draws, a loss in both, and a kind without a bonus draw.
INSTANTIATE_TEST_SUITE_P(Kinds, KeptTicket,
                         ::testing::Values(KindCase{"MillionLottery", MILLION_BOTH, 25, 50},
                                           KindCase{"MillionLottery", MILLION_LOSS, 0, 0},
                                           KindCase{"HalfMillionLottery", HALF_MILLION_WIN, 30,
                                                    -1}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             // Test names must be unique within the suite, so two cases may not
                             // share both scene and main prize. The first one here becomes
                             // MillionLotteryMain25.
                             return std::string(info.param.scene) + "Main" +
                                    std::to_string(info.param.main);
                         });

TEST(KeptTicketInterrupted, BeforeItsDrawWasDecidedItIsDrawnWhenItResumes) {
    TicketSceneRun run(Bought{}, "HalfMillionLottery", HALF_MILLION_WIN, 100);
    run.frames(3); // the winning numbers are still being drawn
    ASSERT_FALSE(run.controller().secondCoFinished);
    ASSERT_FALSE(keptTicket(run).mainDecided());

    run.load("HalfMillionLottery");
    TicketController& c = run.controller();
    // The ticket is the same one, but it counts as resumed only once its main draw has been
    // decided.
    EXPECT_FALSE(c.resumed);
    EXPECT_EQ(c.keptTicket, run.ticketId);
    ASSERT_TRUE(run.runDraw());
    EXPECT_EQ(keptTicket(run).amountWon, c.amountWon);
    run.play(SCRATCH_EVERYTHING);
    EXPECT_TRUE(keptTicket(run).settled);
    // The purchase always leaves one row, and a win adds a second.
    EXPECT_EQ(number(run, "select count(*) from log"), c.amountWon > 0 ? 2 : 1);
}

TEST(KeptTicketInterrupted, BetweenTheMainAndTheBonusDrawOnlyTheBonusIsDrawnAgain) {
    TicketSceneRun run(Bought{}, "MillionLottery", MILLION_BOTH, 100);
    // Steps single frames to stop as soon as the main draw is done; a longer step could run past
    // the start or end of the bonus draw.
    while (!run.controller().secondCoFinished) {
        run.frame();
    }
    ASSERT_FALSE(run.controller().fourthCoFinished);
    const TicketInPlay halfway = keptTicket(run);
    ASSERT_EQ(halfway.amountWon, 25);
    ASSERT_FALSE(halfway.bonusDecided());
    const std::vector<std::string> mainCells = cellsShown(run.scene());

    engine::Random::seed(OTHER_SEED);
    run.load("MillionLottery");
    TicketController& c = run.controller();
    EXPECT_TRUE(c.resumed);
    EXPECT_TRUE(c.circleLoader->activeSelf()); // the bonus draw is still to come
    ASSERT_TRUE(run.runDraw());
    std::vector<std::string> shown = cellsShown(run.scene());
    ASSERT_EQ(shown.size(), 7u);
    // Drops the seventh cell, the bonus, which did not exist before the interruption. The other
    // six must match exactly.
    shown.pop_back();
    EXPECT_EQ(shown, mainCells);
    EXPECT_EQ(c.amountWon, 25);
    // Compared with the controller and not with 50, because the bonus is now drawn from the other
    // seed.
    EXPECT_EQ(keptTicket(run).amountWonBonus, c.amountWonBonus);
    EXPECT_FALSE(c.circleLoader->activeSelf());
}

TEST(KeptTicketHome, HomeLeavesAnUnsettledTicketInPlayAndSaysSo) {
    TicketSceneRun run(Bought{}, "MillionLottery", MILLION_BOTH, 100);
    ASSERT_TRUE(run.runDraw());
    run.controller().goHome();
    EXPECT_TRUE(CrossSceneClass::ticketKeptForLater);
    run.frames(2);
    EXPECT_EQ(run.scene().name(), "Home");
    EXPECT_TRUE(TicketInPlayStore(run.store()).inPlay().has_value());
    // Going home neither buys again nor pays: one purchase row stays and no win row appears,
    // although this ticket has drawn 25 and 50.
    EXPECT_EQ(number(run, "select count(*) from log where info like 'You bought%'"), 1);
    EXPECT_EQ(number(run, "select count(*) from log where info like 'You won%'"), 0);
}

TEST(KeptTicketHome, HomeAfterTheSettlementKeepsNothing) {
    TicketSceneRun run(Bought{}, "HalfMillionLottery", HALF_MILLION_WIN, 100);
    ASSERT_TRUE(run.runDraw());
    run.play(SCRATCH_EVERYTHING);
    ASSERT_TRUE(run.controller().gameFinished);
    run.controller().goHome();
    EXPECT_FALSE(CrossSceneClass::ticketKeptForLater);
    // A settled ticket can still be found by its id, but it no longer counts as in play.
    EXPECT_EQ(TicketInPlayStore(run.store()).inPlay(), std::nullopt);
}

TEST(KeptTicketKind, ATicketOfTheOtherKindIsNotPlayedBySceneThatIsNotIts) {
    TicketSceneRun run(Bought{}, "MillionLottery", MILLION_BOTH, 100);
    ASSERT_TRUE(run.runDraw());
    run.load("HalfMillionLottery");
    EXPECT_EQ(run.controller().keptTicket, std::nullopt);
    EXPECT_TRUE(run.log().contains("this halfmillion ticket is not kept"));
    ASSERT_TRUE(run.runDraw());
    // The other scene ran a draw of its own, and the kept ticket must come through it untouched,
    // still with its 25.
    EXPECT_FALSE(keptTicket(run).settled);
    EXPECT_EQ(keptTicket(run).amountWon, 25);
}

// Each cell's uncovered pixels, revealed flag and percentage, by name.
struct CellScratch {
    std::string name;
    std::vector<std::uint8_t> uncovered;
    bool revealed = false;
    int percentage = 0;
    // Compares every field, so two lists are equal only if each cell matches pixel for pixel.
    bool operator==(const CellScratch&) const = default;
};
std::vector<CellScratch> scratches(engine::Scene& scene) {
    std::vector<CellScratch> all;
    for (engine::SceneObject* cell : scene.findWithTag("Amounts")) {
        const auto* amount = cell->getComponent<Amount>();
        // The percentage is cut to a whole number, so 72.9 is compared as 72.
        all.push_back({cell->name(), amount->uncoveredState(), amount->numberUncovered(),
                       static_cast<int>(amount->percentageAppeared)});
    }
    return all;
}

TEST(KeptTicketScratches, AResumedTicketShowsItsScratchesAsLastSaved) {
    TicketSceneRun run(Bought{}, "MillionLottery", MILLION_BOTH, 100);
    ASSERT_TRUE(run.runDraw());
    // One cell scratched and saved on the way, then one more just before the scene ends.
    run.play("tap ButtonPlay\nwait 0.5\nscratch Amount1*\nwait 0.6\nscratch AmountBonus\n");
    ASSERT_TRUE(run.problems.empty());
    const std::vector<CellScratch> before = scratches(run.scene());
    // The first and last cells are the two just scratched. Without these checks, cells that were
    // all still covered would pass the comparison too.
    ASSERT_GT(before.front().percentage, 0);
    ASSERT_GT(before.back().percentage, 0);
    EXPECT_FALSE(run.controller().gameFinished);

    run.load("MillionLottery");
    run.frames(2);

    EXPECT_TRUE(run.controller().resumed);
    // Includes the bonus cell, scratched right before the load with no explicit save in this test.
    EXPECT_EQ(scratches(run.scene()), before);
    EXPECT_FALSE(run.controller().gameFinished);
}

TEST(KeptTicketScratches, TheStateIsSavedAtMostTwiceASecondWhileScratching) {
    TicketSceneRun run(Bought{}, "HalfMillionLottery", HALF_MILLION_WIN, 100);
    ASSERT_TRUE(run.runDraw());
    // The trigger lives in the database itself, so it adds a row for each update of the uncovered
    // column, whichever connection makes it.
    inspect::exec(run.dataFolder() + "/scratch.db",
                  "create table saves (n integer); create trigger counted after update of "
                  "uncovered on ticket begin insert into saves values (1); end;");
    const double from = run.engine().time().unscaledTime;
    std::string script = "tap ButtonPlay\nwait 0.5\n";
    for (int pass = 0; pass < 3; ++pass) {
        script += "scratch Amount*\n";
    }
    run.play(script);
    const double seconds = run.engine().time().unscaledTime - from;
    // Writes whatever the last interval still held back, so the count below is complete.
    run.controller().keepScratchState();
    const long long saves = number(run, "select count(*) from saves");
    EXPECT_GE(saves, 1);
    // The cast drops the unfinished interval and the 1 allows for the final save. At an interval
    // of 0.5, 3.2 seconds would permit 6 + 1 = 7 saves.
    EXPECT_LE(saves, static_cast<long long>(seconds / TicketController::SCRATCH_SAVE_INTERVAL) + 1)
        << "over " << seconds << " s";
    // Nothing changes, nothing is written.
    run.frames(120);
    run.controller().keepScratchState();
    EXPECT_EQ(number(run, "select count(*) from saves"), saves);
}

TEST(KeptTicketScratches, ARevealedWinLeftWithHomePaysWhenCheckedAfterResuming) {
    TicketSceneRun run(Bought{}, "HalfMillionLottery", HALF_MILLION_WIN, 100);
    ASSERT_TRUE(run.runDraw());
    run.play("tap ButtonPlay\nwait 0.5\nrightclick Amount*\nframes 2\n");
    ASSERT_TRUE(run.problems.empty());
    for (const CellScratch& cell : scratches(run.scene())) {
        ASSERT_TRUE(cell.revealed) << cell.name;
    }
    // Revealing all cells this way does not settle the ticket; that waits for ButtonCheck further
    // down.
    ASSERT_FALSE(run.controller().gameFinished);
    run.ads->setStoredConsent(true); // no consent panel over the home screen
    run.play("tap ButtonHome\nframes 2\n");
    ASSERT_EQ(run.scene().name(), "Home");

    // The player's way back in, which hands the ticket scene the balance as the home screen
    // read it.
    run.play("wait 1\ntap ButtonResume\nframes 2\n");
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(run.problems.empty()) << run.problems.front();
    ASSERT_EQ(run.scene().name(), "HalfMillionLottery");
    for (const CellScratch& cell : scratches(run.scene())) {
        EXPECT_TRUE(cell.revealed) << cell.name;
    }
    EXPECT_FALSE(run.controller().gameFinished);
    run.play("tap ButtonCheck\nframes 2\n");

    EXPECT_TRUE(run.controller().won);
    const long long dailyReward =
        number(run, "select coalesce(sum(amountp), 0) from log where info = 'Daily bonus'");
    // Passing through the home screen may add a daily bonus, so its amount is read from the log.
    // Without one the sum is 100 - 30 + 30 = 100.
    EXPECT_EQ(run.store().getSettings().amount, 70 + dailyReward + 30);
    EXPECT_EQ(number(run, "select count(*) from log where amountp = 30"), 1);
    EXPECT_TRUE(keptTicket(run).settled);
}

} // namespace
