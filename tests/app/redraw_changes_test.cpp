// Frames drawn over the last one, where only what changed is drawn again, equal the same frames
// drawn whole, pixel for pixel, through a round of the real game: the home screen and its
// confetti, the name panel, the history panel's scrolled list, a ticket bought (the cross-fade),
// scratched to its settlement, and home again with its toast. Both ways a screen keeps the last
// frame are checked: a surface drawn over in place and a window's canvas copied to its screen.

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
#include "platform/render/Renderer.h"
#include "support/SurfaceRenderer.h"
#include "support/TempDir.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::firstDifference;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int VIEW_WIDTH = 540;
constexpr int VIEW_HEIGHT = 960;

struct RoundCase {
    std::string name;
    float scale = 1.0f;
    std::string script;
    std::string lastScene;
};

const std::string NEW_PLAYER = "frames 5\n"
                               "tap ButtonRelevantAds\n"
                               "tap InputName\n"
                               "type Ann\n"
                               "tap ButtonConfirm\n"
                               "wait 2\n"
                               "tap ButtonHistory\n"
                               "wait 1\n"
                               "tap ButtonCloseLog\n"
                               "wait 0.5\n";

// A stretch of a round's frames, so that a round's checks run in parallel: every segment plays
// the round from its start (its screens draw every frame, so each holds what it held before),
// and compares the frames from `first` up to `end` (0: to the round's end). The segments of a
// round together cover each of its frames.
struct Segment {
    RoundCase round;
    int first = 1;
    int end = 0;
};

void PrintTo(const Segment& s, std::ostream* out) {
    *out << s.round.name << " frames " << s.first << " to "
         << (s.end == 0 ? "end" : std::to_string(s.end - 1));
}

// Segments of `length` frames from the first frame, the last one open to the round's end.
std::vector<Segment> segments(const RoundCase& round, int length, int count) {
    std::vector<Segment> out;
    for (int i = 0; i < count; ++i) {
        const int first = 1 + i * length;
        out.push_back({round, first, i + 1 == count ? 0 : first + length});
    }
    return out;
}

// About ten seconds each under the sanitizers: the whole round runs 1,147 frames, the panels 236
// (a checked frame costs several unchecked ones).
constexpr int ROUND_SEGMENT_FRAMES = 230;
constexpr int ROUND_SEGMENTS = 5;
constexpr int PANEL_SEGMENT_FRAMES = 60;
constexpr int PANEL_SEGMENTS = 4;

class RedrawChanges : public ::testing::TestWithParam<Segment> {};

TEST_P(RedrawChanges, EveryFrameEqualsTheFrameDrawnWhole) {
    const Segment& segment = GetParam();
    const RoundCase& c = segment.round;
    engine::Log::setSdlOutput(false);
    if (c.scale != 1.0f) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    }
    enginetest::SurfaceRenderer kept(VIEW_WIDTH, VIEW_HEIGHT, c.scale);
    enginetest::SurfaceRenderer canvas(VIEW_WIDTH, VIEW_HEIGHT, c.scale,
                                       engine::Renderer::Screen::Swapped);
    enginetest::SurfaceRenderer whole(VIEW_WIDTH, VIEW_HEIGHT, c.scale);
    // The cross-fade's picture of the old scene is drawn by none of them, so that each draws
    // the same copy of it: a renderer's own picture blends a shade apart from a copy.
    enginetest::SurfaceRenderer fades(VIEW_WIDTH, VIEW_HEIGHT, c.scale);

    enginetest::TempDir data;
    engine::Random::seed(1); // a Million ticket that loses: home by itself after the settlement
    engine::EngineConfig config;
    config.assetsDir = enginetest::realAssetsDir();
    config.dataDir = data.path();
    engine::Engine engine(config);
    engine.resources().setPixelScale(kept.renderer().outputScale());
    engine.device().setClock(engine::Clock(*engine::parseLocalDateTime("2026/12/23 10:00:00")));
    registerGameScripts(engine.registry());
    GameServices services(engine, true);
    engine.setFrameCapture([&](const engine::Scene& old) {
        return fades.renderer().capture(old, engine.resources());
    });
    engine.scenes().readBuildList();
    engine.scenes().loadSceneNow(engine.scenes().buildList().at(0));

    engine::InputScriptDriver driver(engine::parseInputScript(c.script), FRAME);
    int frame = 0;
    int differing = 0;
    while ((segment.end == 0 || frame + 1 < segment.end) &&
           driver.beforeFrame(engine, &kept.renderer())) {
        ++frame;
        engine.frame(FRAME);
        services.syncBanner();
        // Each screen draws what changed over what it holds, frame after frame, as a game's
        // does: what a window's canvas holds is not always what its screen shows.
        if (frame < segment.first) {
            kept.renderer().render(engine.scene(), engine.resources());
            canvas.renderer().render(engine.scene(), engine.resources());
            continue;
        }
        whole.renderer().redrawAll();
        whole.renderer().render(engine.scene(), engine.resources());
        const auto drawnWhole = whole.pixels();
        for (enginetest::SurfaceRenderer* s : {&kept, &canvas}) {
            s->renderer().render(engine.scene(), engine.resources());
            const std::string where = firstDifference(s->pixels(), drawnWhole, s->width());
            if (!where.empty() && ++differing <= 5) {
                ADD_FAILURE() << (s == &kept ? "drawn in place" : "through a canvas") << ", frame "
                              << frame << ": " << where;
            }
        }
    }
    ASSERT_GE(frame, segment.first) << "the round ended before its segment";
    EXPECT_TRUE(driver.problems().empty()) << driver.problems().front();
    EXPECT_EQ(differing, 0);
    if (segment.end == 0) {
        EXPECT_EQ(engine.scene().name(), c.lastScene);
    }
}

const RoundCase WHOLE_ROUND{"WholeRound", 1.0f,
                            NEW_PLAYER + "tap ButtonMillion\n"
                                         "wait 2.5\n"
                                         "tap ButtonPlay\n"
                                         "wait 0.6\n"
                                         "scratch Amount*\n"
                                         "wait 6\n",
                            "Home"};
// Output pixels that are not whole logical ones round clips and copies their own way.
const RoundCase PANELS_AT_ONE_AND_A_HALF{"PanelsAtOneAndAHalf", 1.5f, NEW_PLAYER, "Home"};

std::vector<Segment> allSegments() {
    std::vector<Segment> out = segments(WHOLE_ROUND, ROUND_SEGMENT_FRAMES, ROUND_SEGMENTS);
    for (const Segment& s :
         segments(PANELS_AT_ONE_AND_A_HALF, PANEL_SEGMENT_FRAMES, PANEL_SEGMENTS)) {
        out.push_back(s);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Rounds, RedrawChanges, ::testing::ValuesIn(allSegments()),
                         [](const auto& info) {
                             return info.param.round.name + "_From" +
                                    std::to_string(info.param.first);
                         });

} // namespace
