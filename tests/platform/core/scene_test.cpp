/*
 * Exercises a scene's object tree through a small engine that the tests step frame by frame:
 * deferred and delayed destruction, lookup by name, path and tag, template copies, and transform
 * math. Tests build objects through the fixture, advance frames, then check either the scene or a
 * shared call list. Probe scripts write that list as "Object.event@frame", so one string shows who
 * ran, what ran and when. Setup done before the first frame is recorded as frame 0.
 */
#include "platform/core/Scene.h"

#include "support/BlankScene.h"
#include "support/ProbeScript.h"

#include "platform/core/LoadError.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using enginetest::BlankScene;
using enginetest::CallList;
using enginetest::ProbeScript;
using ::testing::ElementsAre;

// Reduces object lists to names so that ElementsAre can check content and order together. The
// pointers must not be null.
std::vector<std::string> namesOf(const std::vector<engine::SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const auto* o : objects) {
        names.push_back(o->name());
    }
    return names;
}

class SceneTest : public ::testing::Test {
protected:
    engine::Scene& scene() { return blank.fx.scene(); }
    // Without a parent the new object becomes a root. The returned reference is good only until
    // the object is destroyed, so tests that outlast it hold an ObjectRef instead.
    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return scene().createObject(name, parent);
    }

    // Members are destroyed in reverse order of declaration, so this must stay above blank.
    CallList calls; // outlives the engine, whose probes write to it
    BlankScene blank;
};

// Destroyer is created before Witness and so updates first. Witness therefore looks for the child
// after the destroy request, in the same frame, which is what shows the removal to be deferred.
TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameWithTheWholeSubtree) {
    auto& doomed = make("Doomed");
    auto& child = make("Child", &doomed);
    child.addComponent<ProbeScript>(calls);
    auto& destroyer = make("Destroyer").addComponent<ProbeScript>(calls);
    auto& witness = make("Witness").addComponent<ProbeScript>(calls);
    // The first frame is numbered 1. The guard limits the request to that frame; once Doomed is
    // gone, find returns null and must not be dereferenced.
    destroyer.onUpdate = [](ProbeScript& self) {
        if (self.time().frameCount == 1) {
            self.scene().destroy(*self.scene().find("Doomed"));
        }
    };
    witness.onUpdate = [](ProbeScript& self) {
        if (self.scene().find("Doomed/Child") != nullptr) {
            self.note("seesChild");
        }
    };
    // Taken while both objects exist. After the frame these handles can still be asked whether
    // their target lives, which the plain references doomed and child cannot.
    const engine::ObjectRef doomedRef = doomed.ref();
    const auto childRef = child.getComponentRef<ProbeScript>();

    blank.fx.frame();
    EXPECT_THAT(calls, ::testing::Contains("Witness.seesChild@1"))
        << "a destroyed object is still there for the rest of the frame";
    EXPECT_THAT(calls, ::testing::Contains("Child.onDestroy@1"));
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene().find("Doomed"), nullptr);
    EXPECT_EQ(scene().findPath("Doomed/Child"), nullptr);
    EXPECT_THAT(namesOf(scene().roots()), ElementsAre("Destroyer", "Witness"));
}

// The destroy is requested between frames here, yet it still only marks the object: b can be read
// until the next frame ends. The siblings keep their order around the gap.
TEST_F(SceneTest, ADestroyedChildLeavesItsParentsChildList) {
    auto& parent = make("Parent");
    make("A", &parent);
    auto& b = make("B", &parent);
    make("C", &parent);
    scene().destroy(b);
    EXPECT_TRUE(b.destroyPending());
    blank.fx.frame();
    EXPECT_THAT(namesOf(parent.transform().children()), ElementsAre("A", "C"));
}

// A fixture frame advances 1/60 s, so 0.5 s falls due on frame 30 and the object must survive
// frame 29.
TEST_F(SceneTest, DelayedDestroyWaitsForScaledTime) {
    auto& object = make("Later");
    const engine::ObjectRef ref = object.ref();
    scene().destroy(object, 0.5f);
    blank.fx.frames(29);
    EXPECT_TRUE(ref) << "0.5 s is 30 frames";
    blank.fx.frame();
    EXPECT_FALSE(ref);

    auto& frozen = make("Frozen");
    const engine::ObjectRef frozenRef = frozen.ref();
    scene().destroy(frozen, 0.1f);
    // The scale changes after the request, so the delay has to be counted in scaled time as frames
    // pass, not turned into a real-time deadline up front. 60 frames at scale 0 use up none of the
    // 0.1 s; the 6 frames at scale 1 use it all.
    blank.fx.engine().time().timeScale = 0.0f;
    blank.fx.frames(60);
    EXPECT_TRUE(frozenRef) << "no scaled time passes at time scale 0";
    blank.fx.engine().time().timeScale = 1.0f;
    blank.fx.frames(6);
    EXPECT_FALSE(frozenRef);
}

TEST_F(SceneTest, DestroyingTwiceOrAfterRemovalIsHarmless) {
    auto& object = make("Twice");
    object.addComponent<ProbeScript>(calls);
    scene().destroy(object);
    scene().destroy(object);
    // At 60 frames a second 0.2 s is 12 frames, so the 20 frames below run well past this request,
    // when the object has long been removed.
    scene().destroy(object, 0.2f);
    blank.fx.frames(20);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Twice.onDestroy@1"), 1);
}

// The first "Same" is inactive and is passed over; of the two active ones the earlier wins. With a
// slash in the name, find follows a path but still wants an active object, whereas findPath
// ignores the active state.
TEST_F(SceneTest, FindByNameSeesOnlyActiveObjectsInCreationOrder) {
    make("Same").setActive(false);
    auto& second = make("Same");
    make("Same");
    EXPECT_EQ(scene().find("Same"), &second);

    auto& off = make("Off");
    auto& under = make("Under", &off);
    off.setActive(false);
    EXPECT_EQ(scene().find("Under"), nullptr) << "inactive in the hierarchy";
    EXPECT_EQ(scene().find("Off/Under"), nullptr);
    EXPECT_EQ(scene().findPath("Off/Under"), &under) << "paths reach inactive objects";
    off.setActive(true);
    EXPECT_EQ(scene().find("Under"), &under);
    EXPECT_EQ(scene().find("Off/Under"), &under);
    EXPECT_EQ(scene().find("Nobody"), nullptr);
}

// Two roots share the name A, and only the second leads to B/C. The lookup of "A/B/C" must
// therefore go on to the next root when the first has no child B, while plain "A" stops at the
// first.
TEST_F(SceneTest, PathLookupWalksChildrenByNameFromTheRoots) {
    auto& firstA = make("A");
    make("X", &firstA);
    auto& secondA = make("A");
    auto& b = make("B", &secondA);
    auto& c = make("C", &b);

    EXPECT_EQ(scene().findPath("A"), &firstA);
    EXPECT_EQ(scene().findPath("A/B/C"), &c)
        << "a root of the same name without the path is skipped";
    EXPECT_EQ(scene().findPath("A/X"), firstA.transform().children().front());
    EXPECT_EQ(scene().findPath("B"), nullptr) << "a path starts at a root";
    EXPECT_EQ(scene().findPath("A/B/Nope"), nullptr);
    EXPECT_EQ(secondA.findChild("B/C"), &c);
    EXPECT_EQ(c.path(), "A/B/C");
}

// The "Other" objects sit between the tagged ones in creation order, so the result shows filtering
// as well as order. Hidden carries the tag but is inactive, and so is left out.
TEST_F(SceneTest, TagLookupListsActiveObjectsInCreationOrder) {
    auto& row = make("Row");
    for (const char* name : {"One", "Two", "Three"}) {
        make(name, &row).setTag("Amounts");
        make(std::string(name) + "Other").setTag("Other");
    }
    make("Hidden").setTag("Amounts");
    scene().findPath("Hidden")->setActive(false);
    // Re-parenting does not change creation order.
    make("Four").setTag("Amounts");
    // One now lies beneath Four, so a walk of the hierarchy would list it after Two and Three. The
    // expected list still begins with One.
    scene().findPath("Row/One")->transform().setParent(scene().findPath("Four"));

    EXPECT_THAT(namesOf(scene().findWithTag("Amounts")),
                ElementsAre("One", "Two", "Three", "Four"));
    EXPECT_THAT(namesOf(scene().findWithTag("Nothing")), ::testing::IsEmpty());
}

TEST_F(SceneTest, TemplatesAreCopiedWithTheirChildrenAndWakeOnceComplete) {
    blank.assets.write("Prefabs/Cell.json", R"({"objects": [
        {"name": "Cell", "tag": "Cells", "position": [1, 2, 0],
         "components": [{"type": "ProbeScript"}],
         "children": [{"name": "Cover", "components": [{"type": "ProbeScript"}]}]}
    ]})");
    // The template names its component type as text, so the type has to be registered before the
    // first instantiate.
    enginetest::registerProbe(blank.fx.engine().registry(), calls);
    auto& holder = make("Holder");

    // This overload takes a parent and keeps the template's position of (1, 2, 0); the next takes
    // a position that replaces it with (-3, 4, 0).
    auto& first = scene().instantiate("Prefabs/Cell", &holder);
    auto& second = scene().instantiate("Prefabs/Cell", engine::Vec3{-3, 4, 0});
    // Both copies wake inside instantiate, parent before child, before a frame has run. Start
    // waits for the frame phase, as the last check of this test shows.
    EXPECT_THAT(calls,
                ElementsAre("Cell.awake@0", "Cover.awake@0", "Cell.awake@0", "Cover.awake@0"));
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.transform().parent(), &holder);
    EXPECT_EQ(first.transform().position(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(second.transform().position(), (engine::Vec3{-3, 4, 0}));
    ASSERT_NE(first.findChild("Cover"), nullptr);
    ASSERT_NE(second.findChild("Cover"), nullptr);
    EXPECT_NE(first.findChild("Cover"), second.findChild("Cover"));
    EXPECT_THAT(namesOf(scene().findWithTag("Cells")), ElementsAre("Cell", "Cell"));
    EXPECT_EQ(scene().findWithTag("Cells").back(), &second) << "the copy made last is listed last";

    blank.fx.frame();
    EXPECT_THAT(calls, ::testing::Contains("Cover.start@1"));
}

TEST_F(SceneTest, AMissingTemplateIsALoadErrorAndAddsNothing) {
    make("Keep");
    // Compared after the failure to catch objects left behind by a half-finished copy.
    const auto before = scene().objects().size();
    try {
        (void)scene().instantiate("Prefabs/Nowhere");
        // FAIL returns from the test and is no LoadError, so the handler below cannot swallow it.
        FAIL() << "expected a LoadError";
    } catch (const engine::LoadError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Prefabs/Nowhere"));
    }
    EXPECT_EQ(scene().objects().size(), before);
}

// Scale applies first, then rotation, then translation. The child's (1, 0) doubles to (2, 0),
// turns by 90 degrees to (0, 2) and moves by (1, 1) to (1, 3).
TEST_F(SceneTest, TransformsComposeThroughTheHierarchy) {
    auto& parent = make("Parent");
    parent.transform().localPosition = {1, 1, 0};
    parent.transform().localScale = {2, 2, 1};
    parent.transform().localRotationZ = 90.0f;
    auto& child = make("Child", &parent);
    child.transform().localPosition = {1, 0, 0};

    const engine::Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);
    // The inverse runs backwards: (5, 1) less (1, 1) is (4, 0), turned back by 90 degrees is (0,
    // -4), halved is (0, -2).
    child.transform().setPosition({5, 1, 0});
    EXPECT_NEAR(child.transform().localPosition.x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().localPosition.y, -2.0f, 1e-5f);

    child.transform().setParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 5.0f, 1e-5f) << "keeps its world position";
    // Legal because the child was detached just before. It makes the next call ask for a cycle,
    // which leaves the child a root and throws nothing.
    parent.transform().setParent(&child);
    child.transform().setParent(&parent);
    EXPECT_EQ(child.transform().parent(), nullptr) << "a parent cycle is refused";
}

} // namespace
