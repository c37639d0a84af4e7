// Every screen a player meets, at 1x and 2x, as the real game draws it: no label's text runs
// into another's, leaves its own box or lies under something drawn over it (a panel laid over the
// screen below it is meant), and text that stands on the ticket card keeps off its frames, its
// print and the cells. One table of screen states, each reached by playing the game.

#include "app/GameScripts.h"
#include "app/GameServices.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/SceneManager.h"
#include "support/DrawnLabels.h"
#include "support/StorageFault.h"
#include "support/TempDir.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Passed both to the script driver and to each engine frame, so a script's waits and the game
// advance by the same step: "wait 1" spans about 60 frames.
constexpr float FRAME = 1.0f / 60.0f;
constexpr const char* FIRST_DAY = "2026/12/23 10:00:00";
// One day after the set-up play, which runs at FIRST_DAY, so a returning player's start falls on a
// new day.
constexpr const char* NEXT_DAY = "2026/12/24 10:00:00";

const std::string NEW_PLAYER = "frames 5\n"
                               "tap ButtonRelevantAds\n"
                               "tap InputName\n"
                               "type Ann\n"
                               "tap ButtonConfirm\n"
                               "frames 5\n";
// A returning player once the greeting has gone.
const std::string HOME = "wait 3.5\n";
// Four upward drags of 500 each, 2000 in all, then a second for the list to come to rest before
// the check.
const std::string SCROLL_TO_END = "drag 270 650 270 150 0.5\n"
                                  "drag 270 650 270 150 0.5\n"
                                  "drag 270 650 270 150 0.5\n"
                                  "drag 270 650 270 150 0.5\n"
                                  "wait 1\n";
// Starts from HOME, so it is a whole script from the game's start. It ends on the opened ticket,
// before ButtonPlay is tapped.
const std::string MILLION = HOME + "tap ButtonMillion\nwait 2.5\n";
const std::string HALF_MILLION = HOME + "tap ButtonHalfMillion\nwait 2.5\n";
// Only a tail: it has to follow MILLION or HALF_MILLION, which leave ButtonPlay on screen.
const std::string SCRATCH_ALL = "tap ButtonPlay\nwait 0.6\nscratch Amount*\nwait 1.5\n";
// Leaves for home without scratching a cell. The last wait is short enough to still catch the
// toast; HomeWithKeptTicket waits 5 more to outlast it.
const std::string KEEP_TICKET = MILLION + "tap ButtonPlay\nwait 0.6\ntap ButtonHome\nwait 1.5\n";

// The table in states() fills this by position, so a field added or moved here shifts the values
// there.
struct ScreenState {
    std::string name;
    std::string script;
    bool newPlayer = false; // played from a first start, not by a returning player
    // Applies to the checked play only; the play that sets up a returning player uses 1.
    std::uint64_t seed = 1; // Million and Half-Million: 1 loses, 3 wins
    const char* clock = FIRST_DAY;
    // Read for returning players only; with newPlayer set it has no effect.
    bool diskFull = false;
};

struct Case {
    ScreenState state;
    float scale = 1.0f;
};

// GoogleTest finds this by argument type and uses it to show the parameter in its output.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.state.name << " at " << c.scale << "x";
}

// Plays `script` in a run of its own on `data`, as a start of the game would; the screen's
// faults at its end.
std::vector<std::string> play(const enginetest::TempDir& data, float scale, std::uint64_t seed,
                              const char* clock, const std::string& script) {
    engine::Log::setSdlOutput(false);
    // The generator is shared by the whole process, so each play seeds it afresh; otherwise a
    // ticket's draw would depend on which cases ran earlier.
    engine::Random::seed(seed);
    engine::EngineConfig config;
    config.assetsDir = enginetest::realAssetsDir();
    // Two plays on the same directory act as two starts by one player: the second finds what the
    // first saved.
    config.dataDir = data.path();
    engine::Engine engine(config);
    // Scale, clock and scripts are all in place before the first scene loads below.
    engine.resources().setPixelScale(scale);
    engine.device().setClock(engine::Clock(*engine::parseLocalDateTime(clock)));
    registerGameScripts(engine.registry());
    GameServices services(engine, true);
    engine.scenes().readBuildList();
    engine.scenes().loadSceneNow(engine.scenes().buildList().at(0));
    engine::InputScriptDriver driver(engine::parseInputScript(script), FRAME);
    while (driver.beforeFrame(engine, nullptr)) {
        engine.frame(FRAME);
        services.syncBanner();
    }
    // The streamed message is evaluated only on failure, so front() is not reached on an empty
    // list. An ASSERT would not compile here, as it returns void.
    EXPECT_TRUE(driver.problems().empty()) << driver.problems().front();
    const engine::Scene& scene = engine.scene();
    // Measured while the engine and its scene are still alive; the faults go back as plain strings
    // that outlast both.
    return enginetest::screenFaults(scene, engine.resources(), scale,
                                    enginetest::ticketCardArt(scene));
}

class ScreenOverlap : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenOverlap, LabelsStayInTheirBoxesClearOfEachOtherAndUncovered) {
    const Case& c = GetParam();
    const ScreenState& s = c.state;
    enginetest::TempDir data;
    std::vector<std::string> faults;
    if (s.newPlayer) {
        faults = play(data, c.scale, s.seed, s.clock, s.script);
    } else {
        // Makes the returning player: a first start that gives a name. Its screen faults are
        // dropped, but script problems still fail the test inside play().
        play(data, c.scale, 1, FIRST_DAY, NEW_PLAYER);
        // Armed only after the set-up play, so the player's data is written normally. Declared
        // outside the if so that it lasts through the play below.
        std::optional<enginetest::StorageFault> disk;
        if (s.diskFull) {
            disk.emplace();
            disk->arm(enginetest::StorageFault::Kind::DiskFull);
        }
        faults = play(data, c.scale, s.seed, s.clock, s.script);
    }
    // Joins the faults so that one failure lists them all, a line each.
    std::string all;
    for (const std::string& fault : faults) {
        all += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << all;
}

// GreetingToast, DailyRewardToast and StoreErrorNotice share one script and differ only in clock
// and disk. Names become part of test names, so they must be unique and hold only letters and
// digits.
std::vector<ScreenState> states() {
    return {
        {"ConsentPanel", "wait 1\n", true},
        {"WelcomePanel", "frames 5\ntap ButtonRelevantAds\nframes 5\n", true},
        {"ThanksToast", NEW_PLAYER + "wait 1\n", true, 1, FIRST_DAY, false},
        {"GreetingToast", "wait 1\n", false, 1, FIRST_DAY, false},
        {"DailyRewardToast", "wait 1\n", false, 1, NEXT_DAY, false},
        {"StoreErrorNotice", "wait 1\n", false, 1, NEXT_DAY, true},
        {"Home", HOME},
        {"HomeInfo", HOME + "tap ButtonInfo\nwait 1\n"},
        {"HomeGetPoints", HOME + "tap ButtonGetPoints\nwait 1\n"},
        {"HomeSettings", HOME + "tap ButtonSettings\nwait 1\n"},
        {"HomeQuit", HOME + "tap ButtonExit\nwait 1\n"},
        {"HomeHistory", HOME + "tap ButtonHistory\nwait 1\n"},
        {"HomeOddsTop", HOME + "tap ButtonOdds\nwait 1\n"},
        {"HomeOddsEnd", HOME + "tap ButtonOdds\nwait 1\n" + SCROLL_TO_END},
        {"KeptTicketToast", KEEP_TICKET, false, 1, FIRST_DAY, false},
        {"HomeWithKeptTicket", KEEP_TICKET + "wait 5\n"},
        {"MillionIntro", MILLION},
        {"MillionOddsTop", MILLION + "tap Canvas/PanelInfo/ButtonOdds\nwait 1\n"},
        {"MillionOddsEnd", MILLION + "tap Canvas/PanelInfo/ButtonOdds\nwait 1\n" + SCROLL_TO_END},
        {"MillionScratching", MILLION + "tap ButtonPlay\nwait 0.6\nscratch Amount1*\nwait 0.3\n"},
        {"MillionWin", MILLION + SCRATCH_ALL, false, 3},
        {"MillionLoss", MILLION + SCRATCH_ALL, false, 1},
        {"HalfMillionIntro", HALF_MILLION},
        {"HalfMillionOddsTop", HALF_MILLION + "tap Canvas/PanelInfo/ButtonOdds\nwait 1\n"},
        {"HalfMillionWin", HALF_MILLION + SCRATCH_ALL, false, 3},
        {"HalfMillionLoss", HALF_MILLION + SCRATCH_ALL, false, 1},
    };
}

// Pairs each state with both scales, so the 26 states make 52 tests.
std::vector<Case> cases() {
    std::vector<Case> all;
    for (const ScreenState& s : states()) {
        for (const float scale : {1.0f, 2.0f}) {
            all.push_back({s, scale});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenOverlap, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             // Gives names such as HomeAt1x. The exact float comparison holds
                             // because the scale is copied unchanged from the list in cases().
                             return info.param.state.name +
                                    (info.param.scale == 1.0f ? "At1x" : "At2x");
                         });

} // namespace
