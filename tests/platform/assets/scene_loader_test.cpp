/*
 * Loads small JSON scenes and templates, written to a test assets folder, and checks the objects
 * they produce or the LoadError they raise. A load is all or nothing: a file with one bad object
 * names that object, adds none of the others and wakes no script. The fixture's call list shows
 * whether probe scripts ran, and Clicker counts the button presses that reach it. Later tests
 * cover handlers bound by name, templates whose values a scene overrides, and templates read again
 * after their file changes.
 */
#include "platform/assets/SceneLoader.h"

#include "support/EngineFixture.h"
#include "support/ProbeScript.h"
#include "support/TestAssets.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/LoadError.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using enginetest::EngineFixture;
using enginetest::TestAssets;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A script with one handler, "Go", that counts its calls.
class Clicker : public engine::Script {
public:
    // The string is what a scene file's "handler" entry must match exactly. The lambda holds this
    // object's address, so the handler is valid only while the script lives.
    Clicker() {
        registerHandler("Go", [this] { ++goes; });
    }
    SCENE_TYPE_NAME(Clicker)
    int goes = 0;
};

// Members are built in the order declared and destroyed in reverse. The engine comes last because
// it needs the assets path when it is built and must be gone before the call list its probes write
// to.
class SceneLoaderTest : public ::testing::Test {
protected:
    // Script types must be registered before a file naming them is loaded, since the loader
    // refuses a component type it does not know.
    SceneLoaderTest() {
        enginetest::registerProbe(fx.engine().registry(), calls);
        fx.engine().registry().addScript<Clicker>();
    }
    enginetest::CallList calls; // outlives the engine, whose probes write to it
    TestAssets assets;
    EngineFixture fx{assets.path()};
};

TEST_F(SceneLoaderTest, BadSceneFilesAreLoadErrorsNamingFileAndObject) {
    struct Case {
        const char* name;
        const char* text;
        const char* object;  // the object the error names ("" for the whole file)
        const char* problem; // a fragment of the message
    };
    // The error names the object that holds the mistake, not a relative or a target: DeepChild
    // expects Leaf and not its parent Root, and MissingHandler expects the button's Press and not
    // Clicked, which lacks the handler.
    const Case cases[] = {
        {"Malformed", R"({"objects": [{"name": "A",]})", "", "malformed JSON"},
        {"NotObjects", R"({"things": []})", "", "expected {\"objects\""},
        {"UnknownType",
         R"({"objects": [{"name": "Fine"}, {"name": "Odd", "components": [{"type": "Wobbler"}]}]})",
         "Odd", "unknown component type 'Wobbler'"},
        {"BadWiring", R"({"objects": [{"name": "Press", "rect": {}, "components": [
            {"type": "Button", "onClick": [{"target": "Demo/Nowhere", "handler": "Press"}]}]}]})",
         "Press", "no object at path 'Demo/Nowhere'"},
        {"MissingHandler", R"({"objects": [{"name": "Press", "rect": {}, "components": [
            {"type": "Button", "onClick": [{"target": "Clicked", "handler": "Nope"}]}]},
            {"name": "Clicked", "components": [{"type": "Clicker"}]}]})",
         "Press", "no handler 'Nope' on \"Clicked\""},
        {"BadField", R"({"objects": [{"name": "Probe", "components": [
            {"type": "ProbeScript", "fields": {"missing": 1}}]}]})",
         "Probe", "has no field 'missing'"},
        {"WrongType", R"({"objects": [{"name": "Moved", "position": ["left", 0]}]})", "Moved",
         "type"},
        {"DeepChild", R"({"objects": [{"name": "Root", "children": [{"name": "Leaf",
            "components": [{"type": "Text", "alignment": "Sideways"}]}]}]})",
         "Leaf", "unknown text alignment 'Sideways'"},
        {"MissingTemplate", R"({"objects": [{"template": "Prefabs/Gone", "name": "Spare"}]})",
         "Spare", "template 'Prefabs/Gone'"},
        {"MisspeltProperty", R"({"objects": [{"name": "Tint", "rect": {}, "components": [
            {"type": "Image", "colour": [1, 0, 0]}]}]})",
         "Tint", "Image has no property 'colour'"},
        {"ScriptProperty", R"({"objects": [{"name": "Probe", "components": [
            {"type": "ProbeScript", "feilds": {}}]}]})",
         "Probe", "ProbeScript has no property 'feilds'"},
        {"MissingSprite", R"({"objects": [{"name": "Picture", "rect": {}, "components": [
            {"type": "Image", "sprite": "Sprites/NoSuchPicture"}]}]})",
         "Picture", "missing sprite 'Sprites/NoSuchPicture'"},
        {"MissingWorldSprite", R"({"objects": [{"name": "Marker", "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/NoSuchPicture"}]}]})",
         "Marker", "missing sprite 'Sprites/NoSuchPicture'"},
        {"MissingSound", R"({"objects": [{"name": "Speaker", "components": [
            {"type": "AudioSource", "clip": "Sounds/NoSuchSound"}]}]})",
         "Speaker", "missing sound 'Sounds/NoSuchSound'"},
        {"MissingClip", R"({"objects": [{"name": "Mover", "components": [
            {"type": "Animation", "clips": ["Animations/NoSuchClip"]}]}]})",
         "Mover", "missing animation clip 'Animations/NoSuchClip'"},
    };
    for (const Case& c : cases) {
        assets.writeScene(c.name, c.text);
        try {
            // One engine serves all the cases, so each failed load must also leave it able to load
            // the next file.
            fx.load(c.name);
            // ADD_FAILURE records the problem and goes on, so one file that loads by mistake does
            // not hide the results of the remaining cases.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::LoadError& e) {
            EXPECT_THAT(e.file(), HasSubstr(std::string("Scenes/") + c.name)) << c.name;
            EXPECT_EQ(e.object(), c.object) << c.name;
            EXPECT_THAT(e.what(), HasSubstr(c.problem)) << c.name;
            // The "(object ...)" part is expected only for a fault inside an object; malformed
            // JSON, for instance, has no object to name.
            if (*c.object != '\0') {
                EXPECT_THAT(e.what(), HasSubstr(std::string("(object \"") + c.object + "\")"));
            }
        }
        EXPECT_FALSE(fx.engine().scenes().hasScene()) << c.name << " left a scene";
    }
    // The list covers the whole loop. BadField and ScriptProperty each hold a ProbeScript, which
    // would have left an entry here had it woken before the error was found.
    EXPECT_THAT(calls, IsEmpty()) << "no script of a failed file woke";
}

TEST_F(SceneLoaderTest, AFailedFileAddsNoObjectsToTheScene) {
    // The bad component is in the last object, after a script and a nested child that are fine by
    // themselves, so a loader that added objects as it read them would leave some behind.
    assets.writeScene("Half", R"({"objects": [
        {"name": "First", "components": [{"type": "ProbeScript"}]},
        {"name": "Second", "children": [{"name": "Inner"}]},
        {"name": "Third", "components": [{"type": "Wobbler"}]}
    ]})");
    // The scene is made by hand and filled through populate() so that it is still there to inspect
    // after the exception.
    engine::Scene scene(fx.engine(), "Half", -1);
    EXPECT_THROW(fx.engine().loader().populate(scene, "Scenes/Half"), engine::LoadError);
    EXPECT_THAT(scene.objects(), IsEmpty());
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(SceneLoaderTest, ABadTemplateNamesTheTemplateAndLeavesTheSceneAsItWas) {
    assets.writeScene("Host", R"({"objects": [{"name": "Host"}]})");
    // The ProbeScript is fine and comes before the button with the missing target, so it would
    // show up in the call list if the instance woke before its wiring was checked.
    assets.write("Prefabs/Broken.json", R"({"objects": [{"name": "Cell", "components": [
        {"type": "ProbeScript"},
        {"type": "Button", "onClick": [{"target": "Nowhere", "handler": "Go"}]}]}]})");
    // This template is valid JSON with known contents, but it has two objects at its top level,
    // and instantiate() returns a single one.
    assets.write("Prefabs/Two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    fx.load("Host");
    const auto before = fx.scene().objects().size();
    for (const char* path : {"Prefabs/Broken", "Prefabs/Two"}) {
        try {
            (void)fx.scene().instantiate(path);
            ADD_FAILURE() << path;
        } catch (const engine::LoadError& e) {
            // The error carries the template's path just as it was passed in, not the file of the
            // scene that asked for it.
            EXPECT_EQ(e.file(), path);
        }
        // The host scene is running at this point, so a failed instance must leave its object
        // count unchanged.
        EXPECT_EQ(fx.scene().objects().size(), before) << path;
    }
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(SceneLoaderTest, ButtonsBindHandlersOnTheirTargetsByName) {
    // The same handler is listed twice on purpose: both entries are kept, so one click calls it
    // twice and goes ends at 2. Controller's first script is a ProbeScript, so the search for "Go"
    // has to reach its second.
    assets.writeScene("Bound", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Go", "components": [{"type": "Image"},
                {"type": "Button", "onClick": [{"target": "Controller", "handler": "Go"},
                                               {"target": "Controller", "handler": "Go"}]}]}]},
        {"name": "Controller", "components": [{"type": "ProbeScript"}, {"type": "Clicker"}]}
    ]})");
    fx.load("Bound");
    auto* clicker = fx.scene().find("Controller")->getComponent<Clicker>();
    auto* button = fx.scene().findPath("Canvas/Go")->getComponent<engine::Button>();
    // The size is asserted before onClick[0] is read, because indexing an empty list would be
    // undefined behaviour.
    ASSERT_EQ(button->onClick.size(), 2u);
    EXPECT_EQ(button->onClick[0].target.get(), fx.scene().find("Controller"));
    button->click();
    EXPECT_EQ(clicker->goes, 2) << "the handler is found on the target's second script";
    EXPECT_NE(fx.scene().findPath("Canvas/Go")->rectTransform(), nullptr)
        << "children of UI objects are UI objects";
}

TEST_F(SceneLoaderTest, TemplateInstancesTakeNamePlacementAndActiveFromTheScene) {
    // The template sets a tag and a position so that each instance can override one and inherit
    // the other. Top replaces [1, 1, 0] with [0, 3, 0] and keeps the tag Rows; Hidden replaces the
    // tag with Spare and keeps the position.
    assets.write("Prefabs/Row.json", R"({"objects": [{"name": "Row", "tag": "Rows",
        "position": [1, 1, 0], "children": [{"name": "Label"}]}]})");
    assets.writeScene("Rows", R"({"objects": [
        {"template": "Prefabs/Row", "name": "Top", "position": [0, 3, 0]},
        {"template": "Prefabs/Row", "name": "Hidden", "active": false, "tag": "Spare"}
    ]})");
    fx.load("Rows");
    auto* top = fx.scene().find("Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->transform().position(), (engine::Vec3{0, 3, 0}));
    EXPECT_EQ(top->tag(), "Rows");
    // The template's children come along under the instance's new name, so the path starts with
    // Top and not with Row.
    EXPECT_NE(fx.scene().findPath("Top/Label"), nullptr);
    auto* hidden = fx.scene().findPath("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->tag(), "Spare");
    EXPECT_EQ(hidden->transform().position(), (engine::Vec3{1, 1, 0}));
}

TEST_F(SceneLoaderTest, ATemplateThatContainsItselfIsRefused) {
    // The child names the very template it belongs to, so expanding it would never end. The loader
    // has to stop at a depth limit and report a LoadError before the recursion exhausts the stack.
    assets.write("Prefabs/Loop.json",
                 R"({"objects": [{"name": "Loop", "children": [{"template": "Prefabs/Loop"}]}]})");
    assets.writeScene("Loops", R"({"objects": [{"template": "Prefabs/Loop"}]})");
    try {
        fx.load("Loops");
        FAIL() << "loaded";
    } catch (const engine::LoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("nest too deep"));
    }
}

// Templates are parsed once for many instances, but a file changed or removed on disk is read
// again, not served from memory.
TEST_F(SceneLoaderTest, ATemplateChangedOrRemovedOnDiskIsReadAgain) {
    // instantiate() is called on a scene, so a plain one has to be loaded first; the template is
    // written only afterwards.
    assets.writeScene("Host", R"({"objects": [{"name": "Host"}]})");
    fx.load("Host");
    assets.write("Prefabs/Row.json", R"({"objects": [{"name": "Row"}]})");
    EXPECT_EQ(fx.scene().instantiate("Prefabs/Row").name(), "Row");
    // The second call with the file unchanged must give the same object name, whether or not the
    // template is parsed again.
    EXPECT_EQ(fx.scene().instantiate("Prefabs/Row").name(), "Row");
    assets.write("Prefabs/Row.json", R"({"objects": [{"name": "RowAgain"}]})");
    EXPECT_EQ(fx.scene().instantiate("Prefabs/Row").name(), "RowAgain");
    // With the file gone, a parsed copy still in memory must not answer in its place: the call has
    // to fail as for a template that was never there.
    std::filesystem::remove(assets.path() / "Prefabs/Row.json");
    EXPECT_THROW((void)fx.scene().instantiate("Prefabs/Row"), engine::LoadError);
}

} // namespace
