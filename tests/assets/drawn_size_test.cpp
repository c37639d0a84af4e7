// Every picture from the game's files is drawn at the size it is stored, in every scene of the
// build list and in the social network's dialogs, at 1x and with the "@2x" twins: a picture
// copied at another size is scaled in every copy, and SDL's software renderer can only draw such
// a copy whole, so a frame that changes a few pixels over it (the confetti over a panel) would
// draw the whole screen again. A layout change that gives a button another size needs its
// picture made at that size too (tools/assetgen/Generate.h).

#include "support/BlankScene.h"
#include "support/EngineFixture.h"

#include "platform/assets/Resources.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/dialogs/CanvasSocialDialogs.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/ui/Image.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A scene object's path from its root, for the failure message.
std::string pathOf(const engine::SceneObject& o) {
    std::string path = o.name();
    for (const engine::SceneObject* p = o.transform().parent(); p != nullptr;
         p = p->transform().parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

// The scale an object is drawn at once it is shown: a panel hidden by a scale of 0 is shown at 1.
engine::Vec2 shownScale(const engine::SceneObject& o) {
    engine::Vec2 s{1.0f, 1.0f};
    for (const engine::SceneObject* p = &o; p != nullptr; p = p->transform().parent()) {
        const engine::Vec3 local = p->transform().localScale;
        s.x *= local.x == 0.0f ? 1.0f : local.x;
        s.y *= local.y == 0.0f ? 1.0f : local.y;
    }
    return s;
}

bool fromTheFiles(const std::optional<engine::Sprite>& sprite) {
    return sprite && sprite->texture && sprite->texture->name.starts_with("Sprites/");
}

// A picture of one colour is drawn as a fill, at any size (a panel's dim).
bool oneColour(const engine::Texture& t) {
    const auto& rgba = t.pixels();
    for (std::size_t i = 4; i < rgba.size(); ++i) {
        if (rgba[i] != rgba[i % 4]) {
            return false;
        }
    }
    return true;
}

// Each picture whose drawn size (screen units) is not its stored size.
void expectDrawnAtStoredSize(engine::Scene& scene, const std::string& where) {
    int checked = 0;
    for (const engine::Image* image : scene.findComponents<engine::Image>(true)) {
        if (!fromTheFiles(image->sprite) || oneColour(*image->sprite->texture)) {
            continue;
        }
        const engine::RectTransform* rect = image->gameObject().rectTransform();
        ASSERT_NE(rect, nullptr) << pathOf(image->gameObject());
        const engine::Texture& t = *image->sprite->texture;
        const engine::Vec2 stored = t.screenSize();
        const engine::Vec2 scale = shownScale(image->gameObject());
        engine::Vec2 drawn{rect->size().x * scale.x, rect->size().y * scale.y};
        if (image->preserveAspect) {
            const float aspect = stored.x / stored.y;
            drawn = drawn.x / drawn.y > aspect ? engine::Vec2{drawn.y * aspect, drawn.y}
                                               : engine::Vec2{drawn.x, drawn.x / aspect};
        }
        EXPECT_TRUE(std::fabs(drawn.x - stored.x) < 0.01f && std::fabs(drawn.y - stored.y) < 0.01f)
            << where << ": " << pathOf(image->gameObject()) << " draws '" << t.name << "' ("
            << stored.x << " x " << stored.y << ") at " << drawn.x << " x " << drawn.y;
        ++checked;
    }
    const engine::Camera* camera = engine::Camera::main(scene);
    for (const engine::SpriteRenderer* s : scene.findComponents<engine::SpriteRenderer>(true)) {
        if (!fromTheFiles(s->sprite) || camera == nullptr) {
            continue;
        }
        const engine::Rect world = s->worldBounds();
        const float ppu = camera->pixelsPerUnit();
        const engine::Vec2 stored = s->sprite->texture->screenSize();
        EXPECT_TRUE(std::fabs(world.width * ppu - stored.x) < 0.01f &&
                    std::fabs(world.height * ppu - stored.y) < 0.01f)
            << where << ": " << pathOf(s->gameObject()) << " draws '" << s->sprite->texture->name
            << "' (" << stored.x << " x " << stored.y << ") at " << world.width * ppu << " x "
            << world.height * ppu;
        ++checked;
    }
    EXPECT_GT(checked, 0) << where << ": no picture from the files";
}

std::vector<std::string> buildList() {
    std::ifstream in(enginetest::realAssetsDir() / "Scenes/BuildList.json");
    return nlohmann::json::parse(in).get<std::vector<std::string>>();
}

struct DrawnCase {
    std::string scene;
    float pixelScale = 1.0f;
};

void PrintTo(const DrawnCase& c, std::ostream* out) {
    *out << c.scene << " at " << c.pixelScale << "x";
}

class DrawnAtStoredSize : public ::testing::TestWithParam<DrawnCase> {
protected:
    void SetUp() override { CrossSceneClass::reset(); }
    void TearDown() override { CrossSceneClass::reset(); }
};

// The scene runs until a ticket's cells are laid out, so the pictures the code sets are in too.
TEST_P(DrawnAtStoredSize, EveryPictureOfTheScene) {
    enginetest::EngineFixture fx;
    engine::Engine& engine = fx.engine();
    engine.resources().setPixelScale(GetParam().pixelScale);
    const std::string data = engine.device().persistentDataPath();
    auto social = std::make_shared<engine::LocalSocialNetwork>(data);
    auto ads = std::make_shared<engine::LocalAdvertising>(data);
    engine.setSocialNetwork(social);
    engine.setAdvertising(ads);
    {
        Database db(data, true);
        db.insertRecord(Database::TABLE_SETTINGS,
                        {{Database::SETTINGS_USER, "Ann"},
                         {Database::SETTINGS_LAST_LOGIN_DATE, "2026/12/23"},
                         {Database::SETTINGS_TOTAL_AMOUNT, "475"}});
        CrossSceneClass::settings = std::make_shared<SettingsClass>(db.getSettings());
    }
    fx.load(GetParam().scene);
    fx.frames(180);
    expectDrawnAtStoredSize(fx.scene(), GetParam().scene);
}

std::vector<DrawnCase> cases() {
    std::vector<DrawnCase> all;
    for (const std::string& scene : buildList()) {
        all.push_back({scene, 1.0f});
        all.push_back({scene, 2.0f});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(BuildList, DrawnAtStoredSize, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DrawnCase>& info) {
                             return info.param.scene + "_x" +
                                    std::to_string(static_cast<int>(info.param.pixelScale));
                         });

TEST(DrawnAtStoredSize, EveryPictureOfTheSocialNetworksDialogs) {
    for (const float pixelScale : {1.0f, 2.0f}) {
        enginetest::BlankScene blank;
        blank.fx.engine().resources().setPixelScale(pixelScale);
        const std::string at = " at " + std::to_string(static_cast<int>(pixelScale)) + "x";
        {
            engine::CanvasSocialDialogs dialogs(blank.fx.engine());
            dialogs.askSignIn({"Ann", {"public_profile"}}, [](auto) {});
            expectDrawnAtStoredSize(blank.fx.scene(), "sign-in dialog" + at);
        }
        blank.fx.frame();
        {
            engine::CanvasSocialDialogs dialogs(blank.fx.engine());
            dialogs.askFriends(
                {"Invite", "Play with me", {{"f-1", "Alex"}, {"f-2", "Maria"}}, {}, {}},
                [](auto) {});
            expectDrawnAtStoredSize(blank.fx.scene(), "friends dialog" + at);
        }
        blank.fx.frame();
        {
            engine::CanvasSocialDialogs dialogs(blank.fx.engine());
            dialogs.askConfirm({"Share", "Tell your friends", "https://example.com", "Share", ""},
                               [](auto) {});
            expectDrawnAtStoredSize(blank.fx.scene(), "confirm dialog" + at);
        }
        blank.fx.frame();
    }
}

} // namespace
