// PLAY AGAIN on a finished ticket: another ticket of the same kind through the home screen's
// sale, with its row and its price off the balance, or the sale's refusal when points are short.

#include "home/TicketReplay.h"

#include "ticket/TicketSceneRun.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint64_t MILLION_LOSS = 1;
constexpr std::uint64_t MILLION_BOTH = 3; // main 25, bonus 50
constexpr std::uint64_t HALF_MILLION_LOSS = 1;
// The second run waits out half a second after the tap before scratching, and the last two frames
// let the controller act on the cleared fields before a test reads won or gameFinished.
const char* SCRATCH_EVERYTHING = "tap ButtonPlay\nwait 0.5\nscratch Amount*\nframes 2\n";

// A path that finds no object yields "<missing>", so a test fails with a readable difference
// instead of crashing. The object found must carry a Text, as its pointer is used unchecked.
std::string label(engine::Scene& scene, const std::string& path) {
    engine::SceneObject* object = scene.findPath(path);
    return object != nullptr ? object->getComponent<engine::Text>()->text : "<missing>";
}

// Every history row as "amountp amountn info", oldest first.
std::vector<std::string> rows(TicketSceneRun& run) {
    std::vector<std::string> shown;
    const auto logs = run.store().GetAllLog(); // newest first
    // The store hands rows out newest first, so walking them in reverse lets the expectations read
    // in the order things happened.
    for (auto it = logs.rbegin(); it != logs.rend(); ++it) {
        shown.push_back(std::to_string(it->amountp) + " " + std::to_string(it->amountn) + " " +
                        it->info);
    }
    return shown;
}

std::vector<std::string> toasts(engine::Scene& scene) {
    std::vector<std::string> shown;
    for (engine::SceneObject* band : scene.findPath("Canvas")->transform().children()) {
        // A toast marked for destruction can still be among the canvas's children, so it is left
        // out and only those staying on screen count.
        if (band->name() == "Toast" && !band->destroyPending()) {
            shown.push_back(band->findChild("Label")->getComponent<engine::Text>()->text);
        }
    }
    return shown;
}

TEST(TicketReplayTest, PlayAgainAfterAWinBuysTheSameKindFromTheNewBalance) {
    TicketSceneRun run("MillionLottery", MILLION_BOTH, 100);
    ASSERT_TRUE(run.runDraw());
    run.play(SCRATCH_EVERYTHING);
    ASSERT_TRUE(run.controller().won);
    // The old scene's address is kept only to be compared once the new scene has replaced it; it
    // must not be dereferenced after the tap.
    const engine::Scene* first = &run.scene();
    run.waitSeconds(TicketController::WIN_MOMENT + 0.1f); // the win panel rises
    run.play("tap Canvas/PanelWin/Panel/ButtonPlayAgain\nframes 2\n");
    ASSERT_TRUE(run.problems.empty());
    ASSERT_NE(&run.scene(), first) << "a fresh ticket scene";
    EXPECT_EQ(run.scene().name(), "MillionLottery");
    // 100 to start, plus the win of 25 + 50, less 25 for the new ticket: 150. A balance of 75
    // would mean the sale had used the points from before the win.
    EXPECT_EQ(run.store().getSettings().amount, 150);
    EXPECT_EQ(rows(run),
              (std::vector<std::string>{"75 0 You won QX points while playing - Million Game",
                                        "0 25 You bought new Scratch Game - Million Game"}));
    EXPECT_EQ(label(run.scene(), "Canvas/Balance/TextPoints"), "150");
    // The copy carried between scenes must agree with the stored balance, and the player's name
    // must survive the sale.
    EXPECT_EQ(CrossSceneClass::settings->amount, 150);
    EXPECT_EQ(CrossSceneClass::settings->name, "Ann");
}

// Both ticket kinds are tried because each has its own price and row text: 100 - 25 leaves 75 and
// 100 - 30 leaves 70. A loss writes no row of its own, so the purchase is the only one in the
// history.
TEST(TicketReplayTest, PlayAgainDuringTheReturnAfterALossStaysOnANewTicket) {
    struct Case {
        const char* scene;
        std::uint64_t seed;
        int price;
        const char* row;
    };
    const Case cases[] = {
        {"MillionLottery", MILLION_LOSS, 25, "0 25 You bought new Scratch Game - Million Game"},
        {"HalfMillionLottery", HALF_MILLION_LOSS, 30,
         "0 30 You bought new Scratch Game - HalfMillion Game"},
    };
    for (const Case& c : cases) {
        TicketSceneRun run(c.scene, c.seed, 100);
        ASSERT_TRUE(run.runDraw()) << c.scene;
        run.play(SCRATCH_EVERYTHING);
        ASSERT_TRUE(run.controller().gameFinished) << c.scene;
        ASSERT_FALSE(run.controller().won) << c.scene;
        // Three seconds in, the lost ticket is still showing and its button can be tapped, though
        // its return to Home is already running.
        run.waitSeconds(3.0f);
        run.play("tap ButtonPlayAgainLost\nframes 2\n");
        ASSERT_TRUE(run.problems.empty()) << c.scene;
        EXPECT_EQ(run.scene().name(), c.scene);
        EXPECT_EQ(run.store().getSettings().amount, 100 - c.price) << c.scene;
        EXPECT_EQ(rows(run), (std::vector<std::string>{c.row})) << c.scene;
        // The old ticket's way home went with its scene.
        run.waitSeconds(5.0f);
        // The two waits add up to eight seconds, well beyond the time in which an untouched lost
        // ticket goes Home, so a return surviving from the old scene would show here.
        EXPECT_EQ(run.scene().name(), c.scene);
    }
}

TEST(TicketReplayTest, ShortOfPointsPlayAgainShowsTheRefusalAndTheWayHomeGoesOn) {
    // 24 points is one short of the price of 25, the closest balance that must still be refused.
    TicketSceneRun run("MillionLottery", MILLION_LOSS, 24);
    ASSERT_TRUE(run.runDraw());
    run.play(SCRATCH_EVERYTHING);
    ASSERT_FALSE(run.controller().won);
    run.play("tap ButtonPlayAgainLost\nframes 1\n");
    ASSERT_TRUE(run.problems.empty());
    EXPECT_EQ(toasts(run.scene()),
              (std::vector<std::string>{"You do not have enough points to play ..."}));
    EXPECT_EQ(run.store().getSettings().amount, 24);
    EXPECT_TRUE(run.store().GetAllLog().empty());
    // The refused tap must not cancel the return already under way: the balance and history stay
    // as they were, and the ticket still leads Home.
    run.waitSeconds(4.5f);
    EXPECT_EQ(run.scene().name(), "Home");
}

TEST(TicketReplayTest, PlayAgainBeforeTheTicketIsSettledDoesNothing) {
    TicketSceneRun run("MillionLottery", MILLION_BOTH, 100);
    ASSERT_TRUE(run.runDraw());
    auto* replay = run.scene().findComponent<TicketReplay>();
    ASSERT_NE(replay, nullptr);
    // PlayAgain is called on the component itself, so the test depends on its own check and not on
    // whether a button can be tapped. Nothing has been scratched yet, so the ticket is not
    // settled.
    replay->PlayAgain();
    run.frames(2);
    EXPECT_FALSE(run.engine().scenes().hasPendingLoad());
    EXPECT_EQ(run.store().getSettings().amount, 100);
    EXPECT_TRUE(run.store().GetAllLog().empty());
}

} // namespace
