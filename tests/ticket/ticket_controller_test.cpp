/*
 * Plays whole tickets in a real scene and checks what the player sees against what the store
 * holds. A seed fixes the result, runDraw lets the draw run over its frames, and a small script
 * then taps, scratches and waits. Scratching enough of the cells settles the ticket, or CHECK
 * TICKET does; a loss then leads home by itself, while a win is posted first and waits on its
 * panel. Tests that count frames or refuse writes step through the same path by hand. The draw has
 * to finish before cells can be scratched, so most tests assert it first.
 */
#include "ticket/TicketSceneRun.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ticket/Amount.h"
#include "ticket/ScratchProgress.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>

namespace {

using enginetest::FRAME;

// Seeds whose draw gives a known result (each test checks its precondition).
constexpr std::uint64_t MILLION_LOSS = 1;     // nothing, nothing
constexpr std::uint64_t MILLION_BOTH = 3;     // main 25, bonus 50
constexpr std::uint64_t MILLION_MAIN = 4;     // main 100, no bonus
constexpr std::uint64_t MILLION_BONUS = 5;    // no main, bonus 50
// The same number as MILLION_BOTH with another result: a seed means something only together with
// its scene, because each kind draws from its own prize table.
constexpr std::uint64_t HALF_MILLION_WIN = 3; // 30
constexpr std::uint64_t HALF_MILLION_LOSS = 1;

std::string labelText(engine::Scene& scene, const std::string& path) {
    engine::SceneObject* o = scene.findPath(path);
    return o != nullptr && o->getComponent<engine::Text>() != nullptr
               ? o->getComponent<engine::Text>()->text
               : "<none>";
}

// The tap on play closes the info panel, which keeps CHECK TICKET locked while it is up. The
// pattern also matches AmountBonus, so a Million ticket is scratched completely, and the two
// frames at the end let the controller notice and settle.
const char* SCRATCH_EVERYTHING = "tap ButtonPlay\nwait 0.5\nscratch Amount*\nframes 2\n";
// A win's moment passes: the glowing cells, then the win panel.
const std::string WIN_PANEL_UP =
    "wait " + std::to_string(TicketController::WIN_MOMENT + 0.1f) + "\n";

// The limit itself does not count: six cells at 21 pass a threshold of 20, but a single one at
// exactly 20 fails the ticket. One cell at 0 among cells at 100 fails it too, so no average is
// taken.
TEST(ScratchProgress, EveryCellMustBeStrictlyAboveTheThreshold) {
    struct Case {
        std::vector<int> cells;
        int threshold;
        bool expected;
    };
    // The last row is the edge case: with no cells the answer is false, although "every" over
    // nothing would normally be true. Otherwise a ticket whose cells are not laid out yet would
    // count as scratched.
    const Case cases[] = {
        {{21, 21, 21, 21, 21, 21}, 20, true},      {{21, 21, 20, 21, 21, 21}, 20, false},
        {{16, 16, 16, 16, 16, 16}, 15, true},      {{16, 16, 16, 16, 16, 15}, 15, false},
        {{100, 0, 100, 100, 100, 100}, 15, false}, {{}, 15, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(everyCellAbove(c.cells, c.threshold), c.expected) << "threshold " << c.threshold;
    }
}

TEST(TicketDraw, MillionDrawsOverFramesAndKeepsTheIndicatorOnUntilTheBonusCellExists) {
    TicketSceneRun run("MillionLottery", MILLION_BOTH, 100);
    TicketController& c = run.controller();
    ASSERT_NE(c.circleLoader.get(), nullptr);
    EXPECT_TRUE(c.circleLoader->activeSelf());
    // Creating the scene draws the first of the eleven tiers at once and each frame adds one more,
    // so ten frames complete the list. The finished flag follows one frame later.
    EXPECT_EQ(c.WinningLotteriesList.size(), 1u); // the first tier at creation time
    run.frames(10);
    EXPECT_EQ(c.WinningLotteriesList.size(), 11u);
    EXPECT_FALSE(c.firstCoFinished);
    run.frame();
    EXPECT_TRUE(c.firstCoFinished);

    bool indicatorOnAfterMainLayout = false;
    // The frame limit keeps a draw that never finishes from hanging the test; the assertion after
    // the loop then reports it.
    while (!c.fourthCoFinished && run.engine().time().frameCount < 200) {
        run.frame();
        if (c.secondCoFinished && !c.fourthCoFinished) {
            // Remembers whether the indicator was on in at least one frame between the main layout
            // and the bonus cell. That stretch is where it would go off too early.
            indicatorOnAfterMainLayout = indicatorOnAfterMainLayout || c.circleLoader->activeSelf();
        }
    }
    ASSERT_TRUE(c.fourthCoFinished);
    EXPECT_TRUE(indicatorOnAfterMainLayout);
    EXPECT_FALSE(c.circleLoader->activeSelf());
    // The bonus draw leaves out the tiers above 500, so only seven of the eleven get a winning
    // number.
    EXPECT_EQ(c.WinningLotteriesBonusList.size(), 7u);
    EXPECT_EQ(c.amountWon, 25);
    EXPECT_EQ(c.amountWonBonus, 50);

    const auto cells = run.scene().findWithTag("Amounts");
    ASSERT_EQ(cells.size(), 7u);
    // The bonus cell is created after the six main ones and therefore comes last under the tag.
    // Its id of 999 sets it apart from them, and later tests rely on that id or on its name.
    EXPECT_EQ(cells.back()->name(), "AmountBonus");
    EXPECT_EQ(cells.back()->getComponent<Amount>()->id, 999);
    EXPECT_EQ(cells.back()->transform().position(), (engine::Vec3{0, -3, 0}));
    // Million cells in two rows of three.
    EXPECT_EQ(cells[0]->transform().position(), (engine::Vec3{-1.5f, 2, 0}));
    EXPECT_EQ(cells[5]->transform().position(), (engine::Vec3{1.5f, 0, 0}));
    EXPECT_TRUE(run.log().contains("Lottery won--------------- 25"));
    EXPECT_TRUE(run.log().contains("Lottery won BONUS--------------- 50"));
}

TEST(TicketDraw, HalfMillionHasNoBonusAndSwitchesTheIndicatorOffWithTheMainLayout) {
    TicketSceneRun run("HalfMillionLottery", HALF_MILLION_LOSS, 100);
    TicketController& c = run.controller();
    while (!c.secondCoFinished && run.engine().time().frameCount < 200) {
        // Checked before each step, so the indicator has to be on in every frame up to the one
        // that finishes the main layout.
        EXPECT_TRUE(c.circleLoader->activeSelf());
        run.frame();
    }
    ASSERT_TRUE(c.secondCoFinished);
    EXPECT_FALSE(c.circleLoader->activeSelf());
    // Thirty more frames give a bonus draw time to start if one were wrongly begun; both of its
    // flags must still be off afterwards.
    run.frames(30);
    EXPECT_FALSE(c.thirdCoFinished);
    EXPECT_FALSE(c.fourthCoFinished);
    EXPECT_TRUE(c.WinningLotteriesBonusList.empty());
    EXPECT_EQ(c.amountWonBonus, 0);
    EXPECT_EQ(run.scene().find("AmountBonus"), nullptr);
    const auto cells = run.scene().findWithTag("Amounts");
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[5]->transform().position(), (engine::Vec3{0, -2, 0}));
    EXPECT_TRUE(run.log().contains("-----------------BULLSHIT"));
}

TEST(TicketDraw, ASlowFrameRateDelaysTheMainDrawToTheNextHalfSecondTest) {
    TicketSceneRun run("HalfMillionLottery", HALF_MILLION_LOSS, 100);
    TicketController& c = run.controller();
    // 0.1 s frames: the winning numbers are complete at 1.1 s; the draw tests at 0.5, 1.0, 1.5 s.
    run.frames(11, 0.1f);
    EXPECT_TRUE(c.firstCoFinished);
    // These three frames bring the clock to 1.4 s. The numbers have been ready since 1.1 s, but
    // the test at 1.0 s came too early for them and the next is due at 1.5 s.
    run.frames(3, 0.1f);
    EXPECT_FALSE(c.secondCoFinished);
    // The fifteenth frame reaches 1.5 s, where the waiting draw finally sees the finished numbers.
    run.frame(0.1f);
    EXPECT_TRUE(c.secondCoFinished);
}

TEST(TicketSettlement, ALostTicketWritesNothingAndReturnsHomeFourSecondsLaterInGameTime) {
    TicketSceneRun run("MillionLottery", MILLION_LOSS, 100);
    ASSERT_TRUE(run.runDraw());
    ASSERT_EQ(run.controller().amountWon + run.controller().amountWonBonus, 0);
    run.play(SCRATCH_EVERYTHING);
    ASSERT_TRUE(run.problems.empty());
    TicketController& c = run.controller();
    ASSERT_TRUE(c.gameFinished);
    EXPECT_FALSE(c.won);
    EXPECT_EQ(labelText(run.scene(), "Canvas/TextFinished"), "You didn't win...");
    EXPECT_EQ(run.scene().find("TextReturn")->transform().localScale.x, 1.0f);
    // A loss leaves neither a history row nor a change of balance; the store looks as it did
    // before the ticket was played.
    EXPECT_TRUE(run.store().GetAllLog().empty());
    EXPECT_EQ(run.store().getSettings().amount, 100);

    // A paused game does not go home.
    run.engine().time().timeScale = 0.0f;
    run.waitSeconds(6.0f);
    EXPECT_EQ(run.scene().name(), "MillionLottery");
    run.engine().time().timeScale = 1.0f;
    run.waitSeconds(4.2f);
    EXPECT_EQ(run.scene().name(), "Home");
}

// One winning ticket with the amounts its seed must draw and the exact texts that follow from
// them. The amounts are asserted before scratching, so a changed draw fails there and not in a
// later check.
struct WinCase {
    const char* scene;
    std::uint64_t seed;
    int main;
    int bonus;
    const char* info;
    const char* split; // the line under the total
};

// GoogleTest prints a failing parameter through this operator instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const WinCase& c) {
    return out << c.scene << " main " << c.main << " bonus " << c.bonus;
}

class TicketWin : public ::testing::TestWithParam<WinCase> {};

// Main and bonus are added up before anything is written: 25 and 50 become one history row of 75,
// and the balance goes from 100 to 175. Two separate rows would fail the count.
TEST_P(TicketWin, CreditsTheSumInOneHistoryRowAndWaitsOnTheWinPanel) {
    const WinCase w = GetParam();
    TicketSceneRun run(w.scene, w.seed, 100);
    ASSERT_TRUE(run.runDraw());
    ASSERT_EQ(run.controller().amountWon, w.main);
    ASSERT_EQ(run.controller().amountWonBonus, w.bonus);
    run.play(SCRATCH_EVERYTHING);
    TicketController& c = run.controller();
    ASSERT_TRUE(c.gameFinished);
    EXPECT_TRUE(c.won);
    const int total = w.main + w.bonus;
    // The total is already on the label before the panel rises, so it can be read here without
    // waiting for WIN_PANEL_UP.
    EXPECT_EQ(labelText(run.scene(), "Canvas/PanelWin/Panel/TextGameFinishedWin"),
              "You won " + std::to_string(total));
    run.play(WIN_PANEL_UP);
    EXPECT_TRUE(c.PanelWin->activeSelf());
    EXPECT_EQ(labelText(run.scene(), "Canvas/PanelWin/Panel/TextWinSplit"), w.split);
    EXPECT_EQ(labelText(run.scene(), "Canvas/Balance/TextPoints"), std::to_string(100 + total));
    EXPECT_EQ(run.store().getSettings().amount, 100 + total);
    const auto rows = run.store().GetAllLog();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].amountp, total);
    EXPECT_EQ(rows[0].amountn, 0);
    EXPECT_EQ(rows[0].info, w.info);
    // Winning cells are uncovered and marked; a win never starts the way home.
    for (engine::SceneObject* cell : run.scene().findWithTag("Amounts")) {
        const bool bonusWin = cell->getComponent<Amount>()->id == 999;
        // A main cell is named "Amount", one digit for its slot and then its prize, so cutting
        // seven characters leaves the prize: "Amount125" gives "25". The test on w.main keeps
        // cells from being looked for when the main game won nothing.
        const bool mainWin = w.main > 0 && cell->name().substr(7) == std::to_string(w.main);
        if (bonusWin || mainWin) {
            EXPECT_FLOAT_EQ(cell->transform().localScale.x, 0.7f) << cell->name();
        }
    }
    // The panel's balance has counted up to the new balance within about a second.
    run.waitSeconds(1.1f);
    EXPECT_EQ(labelText(run.scene(), "Canvas/PanelWin/Panel/TextWinBalance"),
              "Balance " + std::to_string(100 + total) + " QX points");
    // Six seconds is longer than a lost ticket takes to go home, so still being in the ticket
    // scene shows that no such countdown is running.
    run.waitSeconds(6.0f);
    EXPECT_EQ(run.scene().name(), w.scene);
}

TEST(TicketSettlement, AWinHasItsMomentOnTheCellsBeforeThePanelRises) {
    TicketSceneRun run("MillionLottery", MILLION_BOTH, 100);
    ASSERT_TRUE(run.runDraw());
    // Settled at a known frame: every cell uncovered by a right click, then CHECK TICKET.
    run.play("tap ButtonPlay\nwait 0.5\n");
    // A right click opens a cell without settling the ticket, unlike scratching. The settlement
    // then happens on the tap below, which is where the timing of the win's moment has to start.
    for (engine::SceneObject* cell : run.scene().findWithTag("Amounts")) {
        run.play("rightclick " + cell->name() + "\n");
    }
    run.play("tap ButtonCheck\n");
    TicketController& c = run.controller();
    ASSERT_TRUE(c.won);
    engine::SceneObject* congratulations = c.finishedText.get();
    ASSERT_NE(congratulations, nullptr);

    // The moment: the panel waits, a glow lies behind each winning cell (and behind nothing
    // else), and "Congratulations!" shows over the ticket.
    EXPECT_FALSE(c.PanelWin->activeSelf());
    EXPECT_GT(congratulations->transform().localScale.x, 0.0f);
    std::vector<std::string> winners;
    for (engine::SceneObject* cell : run.scene().findWithTag("Amounts")) {
        // The exact comparison works because the scale is set to 0.7 for a winning cell and not
        // reached step by step.
        if (cell->transform().localScale.x == 0.7f) {
            winners.push_back(cell->name());
        }
    }
    ASSERT_FALSE(winners.empty());
    const auto glows = run.scene().findWithTag("WinGlow");
    // Equal counts here and a glow found by name for each winner below leave no room for a glow
    // behind a losing cell.
    EXPECT_EQ(glows.size(), winners.size());
    for (const std::string& name : winners) {
        SCOPED_TRACE(name);
        const engine::SceneObject* glow = nullptr;
        for (const engine::SceneObject* g : glows) {
            // A glow carries its cell's full name after "WinGlow", which pairs the two even when
            // several cells show the same prize.
            glow = g->name() == "WinGlow" + name ? g : glow;
        }
        ASSERT_NE(glow, nullptr);
        engine::SceneObject* cell = run.scene().find(name);
        EXPECT_FLOAT_EQ(glow->transform().position().x, cell->transform().position().x);
        EXPECT_FLOAT_EQ(glow->transform().position().y, cell->transform().position().y);
        const auto* sprite = glow->getComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(sprite->sprite.has_value());
        // Behind every picture of the cell.
        for (const auto* part : cell->getComponentsInChildren<engine::SpriteRenderer>(true)) {
            // A lower sorting order is drawn earlier, so the glow has to be below every sprite in
            // the cell; above even one of them it would cover part of the picture.
            EXPECT_LT(sprite->sortingOrder, part->sortingOrder);
        }
    }
    // Halfway through the moment the panel must still be down. The next wait covers the other half
    // and a tenth of a second more, so the panel is caught early in its count.
    run.waitSeconds(TicketController::WIN_MOMENT * 0.5f);
    EXPECT_FALSE(c.PanelWin->activeSelf());

    // Then the panel, with its confetti and the balance counting up on it; nothing of
    // "Congratulations!" is left to peek out from behind it.
    run.waitSeconds(TicketController::WIN_MOMENT * 0.5f + 0.1f);
    EXPECT_TRUE(c.PanelWin->activeSelf());
    EXPECT_FLOAT_EQ(congratulations->transform().localScale.x, 0.0f);
    engine::SceneObject* confetti = run.scene().findPath("Canvas/PanelWin/Panel/Confetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->activeInHierarchy());
    EXPECT_FALSE(confetti->transform().children().empty()) << "no confetti falling";
    const std::string counter = "Canvas/PanelWin/Panel/TextWinBalance";
    // The final figure is 100 plus 75. Seeing it already here would mean that the label was set at
    // once and had not counted up.
    EXPECT_NE(labelText(run.scene(), counter), "Balance 175 QX points") << "counted already";
    run.waitSeconds(1.1f);
    EXPECT_EQ(labelText(run.scene(), counter), "Balance 175 QX points");
    EXPECT_FLOAT_EQ(congratulations->transform().localScale.x, 0.0f);
}

TEST(TicketSettlement, EveryCellOpenDrawsTheEyeToCheckTicketAndWaitsForIt) {
    for (const char* scene : {"MillionLottery", "HalfMillionLottery"}) {
        SCOPED_TRACE(scene);
        TicketSceneRun run(scene, MILLION_LOSS, 100);
        ASSERT_TRUE(run.runDraw());
        run.play("tap ButtonPlay\nwait 0.5\n");
        TicketController& c = run.controller();
        engine::SceneObject* check = run.scene().find("ButtonCheck");
        ASSERT_NE(check, nullptr);
        const auto cells = run.scene().findWithTag("Amounts");
        // One cell still covered: no hint, no swell.
        for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
            run.play("rightclick " + cells[i]->name() + "\nframes 2\n");
        }
        run.waitSeconds(0.5f);
        EXPECT_EQ(run.scene().find("TextCheckHint"), nullptr);
        EXPECT_FLOAT_EQ(check->transform().localScale.x, 1.0f);

        run.play("rightclick " + cells.back()->name() + "\nframes 2\n");
        ASSERT_NE(run.scene().find("TextCheckHint"), nullptr);
        EXPECT_EQ(labelText(run.scene(), "Canvas/TextCheckHint/Text"),
                  "Every cell is open: press CHECK TICKET");
        // Both start outside the range a button's scale would have, so the first frame replaces
        // them.
        float smallest = 10.0f;
        float largest = 0.0f;
        for (int i = 0; i < 90; ++i) {
            run.frames(1);
            smallest = std::min(smallest, check->transform().localScale.x);
            largest = std::max(largest, check->transform().localScale.x);
        }
        // The swell is measured as the spread between smallest and largest scale over 90 frames,
        // so the test does not depend on where in its cycle the button is.
        EXPECT_GT(largest - smallest, 0.04f) << "CHECK TICKET does not swell";
        // Cells opened by right click only invite the player to check; nothing may be settled
        // until the button is pressed.
        EXPECT_FALSE(c.gameFinished) << "the settlement waits for the player";

        run.play("tap ButtonCheck\nframes 2\n");
        EXPECT_TRUE(c.gameFinished);
        EXPECT_EQ(run.scene().find("TextCheckHint"), nullptr);
        // The swell must end at the normal size and not stop at whatever scale it had when the
        // button was pressed.
        EXPECT_FLOAT_EQ(check->transform().localScale.x, 1.0f);
    }
}

TEST(TicketSettlement, TheWinPanelsBalanceCountsUpFromTheOldBalance) {
    TicketSceneRun run("MillionLottery", MILLION_MAIN, 100);
    ASSERT_TRUE(run.runDraw());
    run.play("tap ButtonPlay\nwait 0.5\nscratch Amount*\n");
    const std::string label = "Canvas/PanelWin/Panel/TextWinBalance";
    // Frame by frame the shown balance only rises, from below the new one up to it.
    int last = 0;
    int distinct = 0;
    // The panel rises only after the win's moment, so that time in frames at 60 a second comes on
    // top of the 90 frames left for counting.
    const int frames = 90 + static_cast<int>(TicketController::WIN_MOMENT * 60.0f);
    for (int frame = 0; frame < frames; ++frame) {
        run.frame();
        const std::string shown = labelText(run.scene(), label);
        // The label is empty until the count begins, and std::stoi would throw on an empty string.
        if (shown.empty()) {
            continue;
        }
        // Cuts off "Balance " and leaves text such as "150 QX points"; std::stoi reads the digits
        // and stops at the space.
        const int value = std::stoi(shown.substr(std::string("Balance ").size()));
        EXPECT_GE(value, last);
        EXPECT_LE(value, 200);
        // Counts the changes of the shown value. A label that jumped straight to 200 would give
        // one change, well short of the more than ten asked for below.
        distinct += value != last ? 1 : 0;
        last = value;
    }
    EXPECT_EQ(last, 200);
    EXPECT_GT(distinct, 10) << "counted, not jumped";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TicketWin,
                         ::testing::Values(WinCase{"MillionLottery", MILLION_BOTH, 25, 50,
                                                   "You won QX points while playing - Million Game",
                                                   "Main game 25 + Bonus 50 QX points"},
                                           WinCase{"MillionLottery", MILLION_MAIN, 100, 0,
                                                   "You won QX points while playing - Million Game",
                                                   "Main game 100 + Bonus 0 QX points"},
                                           WinCase{"MillionLottery", MILLION_BONUS, 0, 50,
                                                   "You won QX points while playing - Million Game",
                                                   "Main game 0 + Bonus 50 QX points"},
                                           WinCase{
                                               "HalfMillionLottery", HALF_MILLION_WIN, 30, 0,
                                               "You won QX points while playing - HalfMillion Game",
                                               "Main game 30 QX points"}),
                         [](const ::testing::TestParamInfo<WinCase>& info) {
                             // Gives names such as "MillionLotteryMain25Bonus50", which differ for
                             // each case and hold only letters and digits.
                             return std::string(info.param.scene) + "Main" +
                                    std::to_string(info.param.main) + "Bonus" +
                                    std::to_string(info.param.bonus);
                         });

TEST(TicketSettlement, CheckWinDoesNothingUntilTheDrawHasFinished) {
    TicketSceneRun run("MillionLottery", MILLION_BOTH, 100);
    // Called right after creation, before the draw has a result. It must neither settle the ticket
    // as a loss nor use up its one settlement, which the full win of 75 at the end confirms.
    run.controller().CheckWin();
    EXPECT_FALSE(run.controller().gameFinished);
    ASSERT_TRUE(run.runDraw());
    run.play(SCRATCH_EVERYTHING);
    EXPECT_TRUE(run.controller().won);
    EXPECT_EQ(run.store().getSettings().amount, 175);
}

struct RevealCase {
    const char* scene;
    std::uint64_t seed;
    // Goes into the test's name unchanged, so it may hold only letters, digits and underscores and
    // must be different in each row.
    const char* what;
};

std::ostream& operator<<(std::ostream& out, const RevealCase& c) {
    return out << c.scene << " " << c.what;
}

class TicketReveal : public ::testing::TestWithParam<RevealCase> {};

// Finds the cover by the start of its name among the cell's direct children. It returns null when
// there is none, which the caller asserts against before it looks at the cover.
engine::SceneObject* coverOfCell(engine::SceneObject& cell) {
    for (engine::SceneObject* child : cell.transform().children()) {
        if (child->name().starts_with("Cover")) {
            return child;
        }
    }
    return nullptr;
}

// Win or lose, a settled ticket shows every cell: the covers still standing fade out.
TEST_P(TicketReveal, TheCoversOfASettledTicketAreGoneAfterTheFade) {
    const RevealCase r = GetParam();
    TicketSceneRun run(r.scene, r.seed, 100);
    ASSERT_TRUE(run.runDraw());
    run.play(SCRATCH_EVERYTHING);
    ASSERT_TRUE(run.controller().gameFinished);
    const auto cells = run.scene().findWithTag("Amounts");
    // Scratching never hides a cover, and a lost ticket uncovers none: whatever is hidden now
    // the settlement's fade hid.
    std::vector<float> percentages;
    for (engine::SceneObject* cell : cells) {
        // Noted before the fade, so that the comparison after it can show that hiding a cover does
        // not count as scratching and leaves the cell's percentage alone.
        percentages.push_back(cell->getComponent<Amount>()->percentageAppeared);
        ASSERT_NE(coverOfCell(*cell), nullptr);
    }
    run.waitSeconds(Amount::COVER_FADE_SECONDS + 0.1f);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_FALSE(coverOfCell(*cells[i])->activeSelf()) << cells[i]->name();
        EXPECT_EQ(cells[i]->getComponent<Amount>()->percentageAppeared, percentages[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, TicketReveal,
    ::testing::Values(RevealCase{"MillionLottery", MILLION_LOSS, "MillionLoss"},
                      RevealCase{"MillionLottery", MILLION_BOTH, "MillionWin"},
                      RevealCase{"HalfMillionLottery", HALF_MILLION_LOSS, "HalfMillionLoss"}),
    [](const auto& info) { return info.param.what; });

TEST(TicketSettlement, MainCellsAloneDoNotSettleAMillionTicket) {
    TicketSceneRun run("MillionLottery", MILLION_BOTH, 100);
    ASSERT_TRUE(run.runDraw());
    std::string script = "tap ButtonPlay\nwait 0.5\n";
    for (engine::SceneObject* cell : run.scene().findWithTag("Amounts")) {
        // The bonus cell has the same tag as the main ones, so only its name keeps it out of the
        // script.
        if (cell->name() != "AmountBonus") {
            script += "scratch " + cell->name() + "\n";
        }
    }
    run.play(script);
    TicketController& c = run.controller();
    // Main and bonus parts are tracked separately, and a Million ticket settles only when both are
    // done; the bonus cell alone is still missing here.
    EXPECT_TRUE(c.gameMainFinished);
    EXPECT_FALSE(c.gameFinished);
    run.play("scratch AmountBonus\nframes 2\n");
    EXPECT_TRUE(c.gameBonusFinished);
    EXPECT_TRUE(c.gameFinished);
}

// Each kind's thresholds: a cell counts only strictly above its kind's percentage. The cells
// stop scratching themselves so the test sets their percentages.
TEST(TicketSettlement, CellsFinishOnlyStrictlyAboveTheirKindsThreshold) {
    // Million cells have to pass 20 and its bonus cell 15, while Half-Million cells have to pass
    // 15. Each row puts a part exactly on its limit or one above it, so 20 fails and 21 passes.
    const struct {
        const char* scene;
        std::uint64_t seed;
        float main;
        float bonus;
        bool mainFinished;
        bool bonusFinished;
        bool settled;
    } cases[] = {
        {"MillionLottery", MILLION_LOSS, 20.0f, 16.0f, false, true, false},
        {"MillionLottery", MILLION_LOSS, 21.0f, 15.0f, true, false, false},
        {"MillionLottery", MILLION_LOSS, 21.0f, 16.0f, true, true, true},
        {"HalfMillionLottery", HALF_MILLION_LOSS, 15.0f, 0.0f, false, false, false},
        {"HalfMillionLottery", HALF_MILLION_LOSS, 16.0f, 0.0f, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " main " + std::to_string(c.main) + " bonus " +
                     std::to_string(c.bonus));
        TicketSceneRun run(c.scene, c.seed, 100);
        ASSERT_TRUE(run.runDraw());
        for (engine::SceneObject* cell : run.scene().findWithTag("Amounts")) {
            auto* amount = cell->getComponent<Amount>();
            // A disabled Amount no longer updates itself, so the percentage set on the next line
            // stays until the controller reads it.
            amount->enabled = false;
            amount->percentageAppeared = cell->name() == "AmountBonus" ? c.bonus : c.main;
        }
        run.frames(2);
        EXPECT_EQ(run.controller().gameMainFinished, c.mainFinished);
        // A Half-Million ticket never finishes a bonus part and still settles on its main cells
        // alone, as the last row expects.
        EXPECT_EQ(run.controller().gameBonusFinished, c.bonusFinished);
        EXPECT_EQ(run.controller().gameFinished, c.settled);
    }
}

// A win the 32-bit balance cannot hold is refused as a whole: nothing wraps round, nothing is
// written, the player is told and the ticket goes home as a settled one does.
TEST(TicketSettlement, AWinTheBalanceCannotHoldIsRefusedAndTheTicketStillEnds) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* scene;
        std::uint64_t seed;
        int total;
    };
    for (const Case& w : {Case{"MillionLottery", MILLION_BOTH, 75},
                          Case{"HalfMillionLottery", HALF_MILLION_WIN, 30}}) {
        SCOPED_TRACE(w.scene);
        // One point too high for the win to fit. With a win of 75 the balance is 2147483573, and
        // adding 75 would give 2147483648, one above the largest 32-bit value. Subtracting first
        // keeps this line itself within range.
        const std::int32_t balance = top - w.total + 1;
        TicketSceneRun run(w.scene, w.seed, balance);
        ASSERT_TRUE(run.runDraw());
        ASSERT_EQ(run.controller().amountWon + run.controller().amountWonBonus, w.total);
        run.play(SCRATCH_EVERYTHING);
        TicketController& c = run.controller();

        EXPECT_TRUE(c.gameFinished);
        EXPECT_FALSE(c.PanelWin->activeSelf());
        EXPECT_EQ(labelText(run.scene(), "Canvas/TextWinNotSaved"),
                  "Your balance cannot hold " + std::to_string(w.total) +
                      " more QX points, so this win was not added. Nothing was written.");
        EXPECT_EQ(labelText(run.scene(), "Canvas/Balance/TextPoints"), std::to_string(balance));
        EXPECT_EQ(run.store().getSettings().amount, balance);
        // No history row either: a row without its balance change would claim a win that the
        // player never received.
        EXPECT_TRUE(run.store().GetAllLog().empty());
        EXPECT_TRUE(run.log().contains("The win of " + std::to_string(w.total) + " was refused"));
        run.waitSeconds(4.2f);
        EXPECT_EQ(run.scene().name(), "Home");
    }
}

struct RefusedWin {
    const char* scene;
    std::uint64_t seed;
    int total;
    // Placed after BEFORE in a CREATE TRIGGER statement, so it has to be an SQL event with its
    // table, such as "INSERT ON log".
    const char* refused; // the write the store refuses
};

std::ostream& operator<<(std::ostream& out, const RefusedWin& c) {
    return out << c.scene << " refusing " << c.refused;
}

class TicketWinRefused : public ::testing::TestWithParam<RefusedWin> {};

// The cases refuse either the history row or the balance change. Whichever one fails, the other
// must not remain, so both the balance and the history are checked afterwards.
TEST_P(TicketWinRefused, IsNeverAnnouncedAndCheckTicketPaysItOnce) {
    const RefusedWin w = GetParam();
    TicketSceneRun run(w.scene, w.seed, 100);
    ASSERT_TRUE(run.runDraw());
    ASSERT_EQ(run.controller().amountWon + run.controller().amountWonBonus, w.total);
    {
        // The block closes this second connection before the ticket is played, so the test's own
        // handle is not open on the file while the store uses it.
        SQLite::Database raw(run.dataFolder() + "/scratch.db", SQLite::OPEN_READWRITE);
        // The trigger is part of the save file, so it also stops writes made through the store's
        // own connection. RAISE(ABORT) fails the statement with this text, which has to turn up in
        // the log below.
        raw.exec(std::string("CREATE TRIGGER full BEFORE ") + w.refused +
                 " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }
    run.play(SCRATCH_EVERYTHING);
    TicketController& c = run.controller();
    engine::SceneObject* notice = run.scene().find("TextWinNotSaved");
    ASSERT_NE(notice, nullptr);
    const std::string told = "Your win of " + std::to_string(w.total) +
                             " QX points could not be saved yet: the save file (scratch.db) "
                             "cannot be used. Nothing was lost: press CHECK TICKET to try again.";

    // Nothing of the win is shown or kept; the player is told and may check again.
    EXPECT_TRUE(c.winUnsaved);
    EXPECT_FALSE(c.PanelWin->activeSelf());
    EXPECT_EQ(labelText(run.scene(), "Canvas/TextWinNotSaved"), told);
    EXPECT_FLOAT_EQ(notice->transform().localScale.x, 1.0f);
    EXPECT_EQ(labelText(run.scene(), "Canvas/Balance/TextPoints"), "100");
    // The win's sound is held back as well: no clip has been set, since nothing has been won until
    // it is saved.
    EXPECT_EQ(run.controller().gameObject().getComponent<engine::AudioSource>()->clip, nullptr);
    // The button must stay usable, because pressing it is the only way the notice offers to try
    // again.
    EXPECT_TRUE(run.scene().find("ButtonCheck")->getComponent<engine::Button>()->interactable);
    EXPECT_EQ(run.store().getSettings().amount, 100);
    EXPECT_TRUE(run.store().GetAllLog().empty());
    EXPECT_TRUE(run.log().contains("The win of " + std::to_string(w.total) + " was not saved"));
    EXPECT_TRUE(run.log().contains("database or disk is full"));

    // The frames go on without retrying behind the player's back.
    {
        SQLite::Database raw(run.dataFolder() + "/scratch.db", SQLite::OPEN_READWRITE);
        raw.exec("DROP TRIGGER full");
    }
    // The store could take the write again from here on, so an automatic retry within these ten
    // frames would leave a history row and fail the next check.
    run.frames(10);
    EXPECT_TRUE(run.store().GetAllLog().empty());
    EXPECT_EQ(run.scene().name(), w.scene);

    // CHECK TICKET settles it: announced, paid once, and never again.
    run.play("tap ButtonCheck\nframes 2\n" + WIN_PANEL_UP);
    EXPECT_FALSE(c.winUnsaved);
    EXPECT_TRUE(c.PanelWin->activeSelf());
    EXPECT_EQ(labelText(run.scene(), "Canvas/PanelWin/Panel/TextGameFinishedWin"),
              "You won " + std::to_string(w.total));
    EXPECT_FLOAT_EQ(notice->transform().localScale.x, 0.0f);
    EXPECT_EQ(labelText(run.scene(), "Canvas/Balance/TextPoints"), std::to_string(100 + w.total));
    // Calls the settlement once more on a paid ticket. The balance has to stay at 100 plus one win
    // and the history at one row.
    c.CheckWin();
    run.frames(5);
    EXPECT_EQ(run.store().getSettings().amount, 100 + w.total);
    const auto rows = run.store().GetAllLog();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].amountp, w.total);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, TicketWinRefused,
    ::testing::Values(RefusedWin{"MillionLottery", MILLION_MAIN, 100, "INSERT ON log"},
                      RefusedWin{"MillionLottery", MILLION_BOTH, 75, "UPDATE ON settings"},
                      RefusedWin{"HalfMillionLottery", HALF_MILLION_WIN, 30, "INSERT ON log"},
                      RefusedWin{"HalfMillionLottery", HALF_MILLION_WIN, 30, "UPDATE ON settings"}),
    [](const ::testing::TestParamInfo<RefusedWin>& info) {
        std::string refused = info.param.refused;
        // Removing the spaces turns "INSERT ON log" into "INSERTONlog", as test names may not
        // contain spaces. The refused write has to be in the name because the two Half-Million
        // cases are otherwise the same.
        refused.erase(std::remove(refused.begin(), refused.end(), ' '), refused.end());
        return std::string(info.param.scene) + std::to_string(info.param.total) + refused;
    });

TEST(TicketSettlement, ALossNeedsNoStoreAndIsNotToldAsUnsaved) {
    TicketSceneRun run("MillionLottery", MILLION_LOSS, 100);
    ASSERT_TRUE(run.runDraw());
    {
        SQLite::Database raw(run.dataFolder() + "/scratch.db", SQLite::OPEN_READWRITE);
        // The trigger would stop any new history row, but a loss writes none, so it never fires
        // and the player sees the ordinary losing text.
        raw.exec("CREATE TRIGGER full BEFORE INSERT ON log BEGIN SELECT RAISE(ABORT, 'full'); END");
    }
    run.play(SCRATCH_EVERYTHING);
    EXPECT_FALSE(run.controller().winUnsaved);
    EXPECT_FLOAT_EQ(run.scene().find("TextWinNotSaved")->transform().localScale.x, 0.0f);
    EXPECT_EQ(labelText(run.scene(), "Canvas/TextFinished"), "You didn't win...");
}

TEST(TicketSettlement, AMainCellWithoutASlotEndsTheFramesCheckSafely) {
    TicketSceneRun run("MillionLottery", MILLION_BOTH, 100);
    // A stray tagged object listed before the bonus cell pushes a main cell past the array.
    engine::SceneObject& stray = run.scene().createObject("Amount7stray");
    // The object has the cells' tag but is created before the draw, so it comes ahead of the cells
    // and moves each of them one place on.
    stray.setTag("Amounts");
    ASSERT_TRUE(run.runDraw());
    run.frames(3);
    // The error ends that frame's check and is logged, while the scene goes on running its frames.
    // The ticket stays unsettled and is not paid on a half-read set of cells.
    EXPECT_TRUE(run.log().contains("failed in Update"));
    EXPECT_FALSE(run.controller().gameFinished);
}

TEST(TicketResult, ShareLinkCarriesTheSumAndEveryShareEndsAtHome) {
    // The last argument logs the player in, and the share button can only be pressed in that
    // state.
    TicketSceneRun run("MillionLottery", MILLION_BOTH, 100, true);
    ASSERT_TRUE(run.runDraw());
    run.play(SCRATCH_EVERYTHING + WIN_PANEL_UP);
    const std::string link = run.controller().scoreShareLink();
    // The link carries the sum of both games, 25 and 50. Only its end is compared, so the host in
    // front of the path is left open.
    EXPECT_TRUE(link.ends_with("/facebook/fizzgrove/shareScore.php?points=75")) << link;
    // Even a cancelled share goes home.
    run.social->queueShareLinkResult(engine::cancelledResult<engine::ShareLinkResult>());
    run.play("tap ButtonFBshare\nframes 2\n");
    EXPECT_EQ(run.social->last(engine::SocialCallKind::ShareLink).shareLink.contentUrl, link);
    EXPECT_EQ(run.scene().name(), "Home");
}

TEST(TicketResult, CloseLeadsHome) {
    TicketSceneRun run("HalfMillionLottery", HALF_MILLION_WIN, 100);
    ASSERT_TRUE(run.runDraw());
    run.play(SCRATCH_EVERYTHING + WIN_PANEL_UP);
    run.play("tap ButtonClose\n");
    EXPECT_EQ(run.scene().name(), "Home");
}

TEST(TicketResult, TheShareButtonFollowsTheLoginStateAtCreation) {
    for (const bool loggedIn : {true, false}) {
        TicketSceneRun run("MillionLottery", MILLION_LOSS, 100, loggedIn);
        EXPECT_EQ(run.controller().ButtonFBshare->getComponent<engine::Button>()->interactable,
                  loggedIn);
        // The login state changes after the scene was created, and the button must keep the state
        // it was given at the start, in both directions.
        run.social->setLoggedIn(!loggedIn);
        run.frames(5);
        EXPECT_EQ(run.controller().ButtonFBshare->getComponent<engine::Button>()->interactable,
                  loggedIn);
    }
}

TEST(TicketResult, TheInfoPanelShowsTheMiddleBannerAndLocksTheCheckButtonUntilHidden) {
    TicketSceneRun run("MillionLottery", MILLION_LOSS, 100);
    run.frames(30);
    EXPECT_TRUE(run.ads->banner().visible);
    EXPECT_EQ(run.ads->banner().position, engine::BannerPosition::Middle);
    auto* check = run.scene().find("ButtonCheck")->getComponent<engine::Button>();
    // While the info panel is up the ticket cannot be checked; closing it with the play button
    // both unlocks the check button and takes the banner away.
    EXPECT_FALSE(check->interactable);
    EXPECT_EQ(labelText(run.scene(), "Canvas/Balance/TextPoints"), "100");
    run.play("tap ButtonPlay\nwait 0.5\n");
    EXPECT_FALSE(run.ads->banner().visible);
    EXPECT_TRUE(check->interactable);
}

} // namespace
