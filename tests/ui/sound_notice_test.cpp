// The note M shows: "SOUND OFF" or "SOUND ON" on the canvas for a moment, one at a time, and
// nothing in a scene without a canvas.

#include "ui/SoundNotice.h"

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SoundNoticeTest : public ::testing::Test {
protected:
    SoundNoticeTest() {
        assets.writeScene("WithCanvas", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
        assets.writeScene("Bare", R"({"objects": [{"name": "Nothing"}]})");
    }
    // Reads the texts of the notes still alive. The canvas is used without a null check, so call
    // this only in a scene that has one. A replaced note may still hang under the canvas while its
    // destruction is pending, hence the skip.
    std::vector<std::string> notes() {
        std::vector<std::string> shown;
        for (const engine::SceneObject* o : fx.scene().findPath("Canvas")->transform().children()) {
            if (o->name() == "SoundNotice" && !o->destroyPending()) {
                shown.push_back(o->findChild("Text")->getComponent<engine::Text>()->text);
            }
        }
        return shown;
    }
    enginetest::TestAssets assets;
    // Built from the path of assets, so it must stay declared after it.
    enginetest::EngineFixture fx{assets.path()};
};

TEST_F(SoundNoticeTest, TheNoteSaysTheNewStateReplacesTheLastOneAndGoes) {
    fx.load("WithCanvas");
    showSoundNotice(fx.scene(), false);
    fx.frame();
    // Comparing the whole list checks the wording and also that exactly one note is up.
    EXPECT_EQ(notes(), std::vector<std::string>{"SOUND OFF"});
    showSoundNotice(fx.scene(), true);
    fx.frame();
    EXPECT_EQ(notes(), std::vector<std::string>{"SOUND ON"});
    for (int i = 0; i < 120; ++i) {
        fx.frame();
    }
    EXPECT_TRUE(notes().empty());
}

TEST_F(SoundNoticeTest, ASceneWithoutACanvasGetsNone) {
    fx.load("Bare");
    showSoundNotice(fx.scene(), false);
    fx.frame();
    // Searches the whole scene, because notes() would dereference a missing canvas here.
    EXPECT_EQ(fx.scene().find("SoundNotice"), nullptr);
}

} // namespace
