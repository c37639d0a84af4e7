// The engine open for extension: a component type it has never heard of, registered from here
// with one line, is built from a scene file, drawn by the renderer and ticked by a frame
// system of its own, with no list inside the engine edited.

#include "support/EngineFixture.h"
#include "support/HeadlessView.h"
#include "support/ProbeScript.h"
#include "support/TestAssets.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameSystems.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/UiDrawable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enginetest::CallList;
using enginetest::EngineFixture;
using enginetest::Rgba;
using enginetest::TestAssets;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A lamp on a canvas: lit, it fills its rectangle with its colour; it lights once it has been
// ticked `warmUp` times.
class Beacon : public engine::Component, public engine::UiDrawable {
public:
    SCENE_TYPE_NAME(Beacon)
    engine::Color color = engine::Color::white();
    // Counted in calls of the "Beacons" system, not in seconds. At 0 the lamp is lit at its first
    // draw, since 0 ticks already satisfy the test in draw.
    int warmUp = 0;
    int ticks = 0;

    void draw(engine::Painter& painter, const engine::ScreenQuad& quad) override {
        // The comparison includes equality: with warmUp 3 the lamp stays dark at 2 ticks and
        // lights at 3. Before that nothing is painted, so whatever lies behind shows through.
        if (ticks >= warmUp) {
            painter.fillRect(quad.box(), color);
        }
    }
};

// Has to run before a scene naming "Beacon" is loaded, because the load builds components through
// the registry. The registry entry gives construction and the frame system gives ticking; drawing
// comes from the UiDrawable base.
void registerBeacon(engine::Engine& engine) {
    engine.registry().add<Beacon>(
        [](Beacon& b, const engine::ComponentProps& p, engine::LoadContext&) {
            b.color = engine::readColor(p["color"]);
            // The fallback repeats the member's own default, so a file that leaves warmUp out gets
            // a lamp that needs no ticks.
            b.warmUp = p.value("warmUp", 0);
        });
    // Captures nothing and looks the beacons up again on each run, so no pointer into a replaced
    // scene is kept between frames.
    engine.systems().add("Beacons", [](engine::Scene& scene, const engine::Time&) {
        for (Beacon* b : scene.findComponents<Beacon>()) {
            ++b->ticks;
        }
    });
}

// The lamp is 100 x 100 about the canvas centre. With the centre at pixel (270, 480) it covers 220
// to 320 across and 430 to 530 down, which the sampled pixels below depend on.
constexpr const char* BEACON_SCENE = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Lamp", "rect": {"anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
         "components": [{"type": "Beacon", "color": [1, 0, 0, 1], "warmUp": 3}]}]}]})";

const Rgba RED{255, 0, 0, 255};
// What a pixel reads when nothing has been drawn on it.
const Rgba DARK{0, 0, 0, 255};

TEST(NewComponentTypeTest, ARegisteredTypeIsBuiltFromTheSceneFileDrawnAndTicked) {
    TestAssets assets;
    assets.writeScene("Beacons", BEACON_SCENE);
    EngineFixture fx{assets.path()};
    registerBeacon(fx.engine());
    fx.load("Beacons");

    engine::SceneObject* lamp = fx.scene().find("Lamp");
    // Fatal, unlike the value checks further on, because the next line goes through the pointer.
    // The same holds for the component below.
    ASSERT_NE(lamp, nullptr);
    auto* beacon = lamp->getComponent<Beacon>();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->warmUp, 3);
    EXPECT_EQ(beacon->typeName(), "Beacon");

    enginetest::HeadlessView view;
    // One frame short of warmUp, so the drawing that follows must still be dark.
    fx.frames(2);
    EXPECT_EQ(beacon->ticks, 2);
    // The middle of the screen, where the lamp's rectangle sits, and outside it.
    EXPECT_EQ(view.draw(fx).at(270, 480), DARK) << "not warm yet";
    // The third tick makes ticks equal to warmUp, the first moment at which the lamp may light.
    fx.frame();
    EXPECT_EQ(beacon->ticks, 3);
    // Kept in a variable so that the three pixels are read from one and the same drawing.
    const enginetest::PngImage lit = view.draw(fx);
    EXPECT_EQ(lit.at(270, 480), RED);
    // Five pixels in from the corner at (220, 430), which shows that the whole rectangle is filled
    // and not just its middle. The next sample, at 300 down, lies 130 pixels outside the edge at
    // 430.
    EXPECT_EQ(lit.at(225, 435), RED);
    EXPECT_EQ(lit.at(270, 300), DARK);
}

// A wash over its object's rectangle, drawn above the object's other drawables.
class Veil : public engine::Component, public engine::UiDrawable {
public:
    SCENE_TYPE_NAME(Veil)
    void draw(engine::Painter& painter, const engine::ScreenQuad& quad) override {
        // Opaque blue, so the pixel shows plainly which of two drawables came last: blue for the
        // veil, red for a beacon.
        painter.fillRect(quad.box(), engine::Color{0.0f, 0.0f, 1.0f, 1.0f});
    }
    // Without this the veil would have no claim to come after a beacon that follows it in the
    // file.
    int drawOrder() const override { return OVERLAY; }
};

TEST(NewComponentTypeTest, AnObjectsDrawablesDrawInTheirDrawOrderNotTheFilesOrder) {
    TestAssets assets;
    // The veil is listed first on purpose: drawn in file order, the red beacon would end on top.
    // The beacon has no warmUp, so it does paint, and the blue pixel can't come from a lamp that
    // was still dark.
    assets.writeScene("Veiled", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Lamp", "rect": {"anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
             "components": [{"type": "Veil"}, {"type": "Beacon", "color": [1, 0, 0, 1]}]}]}]})");
    EngineFixture fx{assets.path()};
    registerBeacon(fx.engine());
    // Registered without a reader, since the veil takes no properties from the file.
    fx.engine().registry().add<Veil>();
    fx.load("Veiled");
    fx.frame();
    enginetest::HeadlessView view;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(view.draw(fx).at(270, 480), (Rgba{0, 0, 255, 255}));
}

TEST(NewComponentTypeTest, ItsPropertiesAreCheckedLikeTheEnginesOwn) {
    TestAssets assets;
    // The key is "warmup" with a small u, while the reader asks for "warmUp". The colour has three
    // numbers, yet the error expected below is about the misspelt name.
    assets.writeScene("Odd", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Lamp", "rect": {},
            "components": [{"type": "Beacon", "color": [1, 0, 0], "warmup": 3}]}]}]})");
    EngineFixture fx{assets.path()};
    registerBeacon(fx.engine());
    try {
        fx.load("Odd");
        // Reached when the load returns normally, which would otherwise let the test pass without
        // checking anything.
        ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.object(), "Lamp");
        EXPECT_THAT(e.what(), HasSubstr("Scenes/Odd"));
        EXPECT_THAT(e.what(), HasSubstr("Beacon has no property 'warmup'"));
    }
}

// Systems placed by name run where they were put among the engine's own, every frame.
TEST(FrameSystemsInEngineTest, AddedSystemsRunWherePlacedAmongTheScriptHooks) {
    // Declared before the fixture, so it is destroyed after it: the probe and the added systems
    // hold references to this list.
    CallList calls;
    TestAssets assets;
    assets.writeScene("Probe", R"({"objects": [{"name": "P", "components": [
        {"type": "ProbeScript"}]}]})");
    EngineFixture fx{assets.path()};
    enginetest::registerProbe(fx.engine().registry(), calls);
    // Makes a system that notes its name and the frame number. The inner lambda copies the name,
    // because the parameter is gone by the time the system runs; the list is shared by reference.
    const auto noting = [&calls](std::string name) {
        return [&calls, name](engine::Scene&, const engine::Time& time) {
            calls.push_back(name + "@" + std::to_string(time.frameCount));
        };
    };
    fx.engine().systems().addBefore("First-frame hooks", "Early", noting("Early"));
    fx.engine().systems().addAfter("Updates", "Late", noting("Late"));
    // Added without a place, so it goes after the systems already there and closes each frame's
    // entries.
    fx.engine().systems().add("Last", noting("Last"));
    fx.load("Probe");
    // Drops what was noted during the load, so the list below begins with the first frame.
    calls.clear();
    fx.frames(2);
    // P.start stands in the first frame alone, between Early and P.update; in the second frame
    // Early is followed directly by P.update.
    EXPECT_THAT(calls, ElementsAre("Early@1", "P.start@1", "P.update@1", "Late@1", "Last@1",
                                   "Early@2", "P.update@2", "Late@2", "Last@2"));
}

TEST(FrameSystemsInEngineTest, ASystemThatThrowsIsLoggedAndTheNextStillRuns) {
    EngineFixture fx;
    int after = 0;
    fx.engine().systems().addBefore(
        "Animations", "Broken",
        [](engine::Scene&, const engine::Time&) { throw std::runtime_error("gears slipped"); });
    // Placed after the system that throws, so its counter moves only if the frame carries on past
    // the exception.
    fx.engine().systems().add("After", [&after](engine::Scene&, const engine::Time&) { ++after; });
    fx.load("Demo");
    fx.frames(2);
    // Two frames, two runs: the exception cuts short neither the frame it happens in nor the one
    // after.
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(fx.log().contains("Broken failed: gears slipped"));
}

TEST(FrameSystemsTest, APlaceThatDoesNotExistOrANameTakenIsRefused) {
    engine::FrameSystems systems;
    systems.add("A", [](engine::Scene&, const engine::Time&) {});
    // The empty functions do no harm here, since no frame is run; these calls test placing and
    // naming alone.
    EXPECT_THROW(systems.addAfter("Nowhere", "B", {}), std::logic_error);
    EXPECT_THROW(systems.add("A", {}), std::logic_error);
    systems.addBefore("A", "Z", {});
    // Also shows that the refused calls left nothing behind: there is no "B" and just one "A".
    EXPECT_THAT(systems.names(), ElementsAre("Z", "A"));
}

} // namespace
