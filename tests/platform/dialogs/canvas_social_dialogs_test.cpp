// The social network's canvas dialogs in a running engine: tapped as a player taps them, on a
// blank scene and over the real home scene with the local social network behind them.

#include "platform/dialogs/CanvasSocialDialogs.h"

#include "support/BlankScene.h"
#include "support/EngineFixture.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/dialogs/SocialDialogParts.h"
#include "platform/engine/InputScript.h"
#include "platform/input/Input.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::CanvasSocialDialogs;

const std::vector<engine::LocalFriend> FRIENDS = {
    {"f-1", "Alex"}, {"f-2", "Maria"}, {"f-3", "Nikos"}, {"f-4", "Sofia"}, {"f-5", "Yannis"}};

class CanvasDialogsTest : public ::testing::Test {
protected:
    engine::Scene& scene() { return blank.fx.scene(); }
    engine::SceneObject* find(const char* name) { return scene().find(name); }

    // Taps an object's middle as the input scripts do; false when it is not on the screen.
    bool tap(const std::string& name) {
        const auto rects = engine::targetRects(blank.fx.engine(), name);
        if (rects.empty()) {
            return false;
        }
        blank.fx.tap(rects.front().center());
        dialogs.poll();
        return true;
    }
    std::string text(const std::string& path) {
        engine::SceneObject* o = scene().findPath(std::string("SocialDialog/Window/") + path);
        const auto* t = o != nullptr ? o->getComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->text : "<none>";
    }
    engine::Button* button(const char* name) {
        engine::SceneObject* o = find(name);
        return o != nullptr ? o->getComponent<engine::Button>() : nullptr;
    }
    void backspaces(int n) {
        for (int i = 0; i < n; ++i) {
            blank.fx.engine().input().pressKey(engine::Key::Backspace);
            blank.fx.frame();
        }
    }

    enginetest::BlankScene blank;
    CanvasSocialDialogs dialogs{blank.fx.engine()};
};

TEST_F(CanvasDialogsTest, SignInOffersTheNameForEditingAndAnswersWithTheNameTyped) {
    std::optional<std::optional<std::string>> answer;
    dialogs.askSignIn({"Player", {"public_profile", "email"}}, [&](auto name) { answer = name; });

    engine::SceneObject* root = find("SocialDialog");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->getComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(root->getComponent<engine::Canvas>()->sortingOrder,
              CanvasSocialDialogs::SORTING_ORDER);
    EXPECT_NE(root->getComponent<engine::EventSystem>(), nullptr)
        << "a scene without a dispatcher gets one with the dialog";
    EXPECT_EQ(text("TextDialogTitle"), "LOG IN");
    EXPECT_EQ(text("TextDialogPermissions"),
              "The game will receive your public profile and email address.");
    EXPECT_EQ(find("InputDialogName")->getComponent<engine::InputField>()->text, "Player");

    ASSERT_TRUE(tap("InputDialogName"));
    backspaces(6);
    blank.fx.type("Zoe");
    EXPECT_TRUE(dialogs.isOpen());
    EXPECT_FALSE(answer.has_value());

    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<std::string>("Zoe"));
    EXPECT_FALSE(dialogs.isOpen());
    EXPECT_EQ(find("SocialDialog"), nullptr) << "the dialog's objects are gone";
}

TEST_F(CanvasDialogsTest, ABlankNameIsRefusedUntilOneIsTyped) {
    std::optional<std::optional<std::string>> answer;
    dialogs.askSignIn({"Al", {}}, [&](auto name) { answer = name; });
    const auto* hint =
        scene().findPath("SocialDialog/Window/TextDialogHint")->getComponent<engine::Text>();
    EXPECT_FALSE(hint->enabled);

    ASSERT_TRUE(tap("InputDialogName"));
    backspaces(2);
    blank.fx.type("   ");
    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(dialogs.isOpen());
    EXPECT_TRUE(hint->enabled);

    ASSERT_TRUE(tap("InputDialogName"));
    blank.fx.type("Bo");
    blank.fx.frame();
    EXPECT_FALSE(hint->enabled) << "a name in the field takes the hint away";
    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<std::string>("Bo"));
}

TEST_F(CanvasDialogsTest, CancelAnswersEachDialogAsCancelled) {
    std::optional<std::optional<std::string>> name;
    dialogs.askSignIn({"Player", {}}, [&](auto n) { name = n; });
    ASSERT_TRUE(tap("ButtonDialogCancel"));
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->has_value());

    std::optional<std::optional<std::vector<std::string>>> picked;
    dialogs.askFriends({"Are you lucky?", "scratch for fun and points", FRIENDS, {}, {}},
                       [&](auto p) { picked = p; });
    ASSERT_TRUE(tap("Friend2"));
    ASSERT_TRUE(tap("ButtonDialogCancel"));
    ASSERT_TRUE(picked.has_value());
    EXPECT_FALSE(picked->has_value());

    std::optional<bool> confirmed;
    dialogs.askConfirm({"Share a link", "Share this link?", "https://x.test/a", "Share", ""},
                       [&](bool c) { confirmed = c; });
    ASSERT_TRUE(tap("ButtonDialogCancel"));
    EXPECT_EQ(confirmed, false);
    EXPECT_FALSE(dialogs.isOpen());
}

TEST_F(CanvasDialogsTest, FriendRowsToggleAndSendAnswersWithTheTickedOnes) {
    std::optional<std::optional<std::vector<std::string>>> picked;
    dialogs.askFriends({"Are you lucky?", "scratch for fun and points", FRIENDS, {}, {}},
                       [&](auto p) { picked = p; });
    EXPECT_EQ(text("TextDialogTitle"), "INVITE FRIENDS");
    EXPECT_EQ(text("TextDialogSubtitle"), "Are you lucky?");
    EXPECT_EQ(text("FriendList/Viewport/Content/Friend3/Name"), "Nikos");
    EXPECT_FALSE(button("ButtonDialogConfirm")->interactable) << "nobody ticked yet";
    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    EXPECT_FALSE(picked.has_value());

    for (const char* row : {"Friend4", "Friend2", "Friend5", "Friend2"}) {
        ASSERT_TRUE(tap(row)) << row;
    }
    EXPECT_EQ(text("TextDialogCount"), "2 friends ticked");
    EXPECT_TRUE(button("ButtonDialogConfirm")->interactable);
    const auto* tick = find("Friend4")->findChild("Box/Tick")->getComponent<engine::Text>();
    EXPECT_TRUE(tick->enabled);
    EXPECT_FALSE(find("Friend2")->findChild("Box/Tick")->getComponent<engine::Text>()->enabled);

    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    ASSERT_TRUE(picked.has_value() && picked->has_value());
    EXPECT_EQ(**picked, (std::vector<std::string>{"f-4", "f-5"}));
}

TEST_F(CanvasDialogsTest, ARequestsOwnTicksAndLimitShowInTheRows) {
    std::optional<std::optional<std::vector<std::string>>> picked;
    dialogs.askFriends({"", "", FRIENDS, {"f-3"}, 2}, [&](auto p) { picked = p; });
    EXPECT_EQ(text("TextDialogCount"), "1 friend ticked");
    ASSERT_TRUE(tap("Friend1"));
    EXPECT_EQ(text("TextDialogCount"), "2 friends ticked, the most you can invite");
    EXPECT_FALSE(button("Friend2")->interactable);
    EXPECT_TRUE(button("Friend3")->interactable) << "a ticked friend can still be unticked";
    ASSERT_TRUE(tap("Friend2"));
    EXPECT_EQ(text("TextDialogCount"), "2 friends ticked, the most you can invite");

    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    ASSERT_TRUE(picked.has_value() && picked->has_value());
    EXPECT_EQ(**picked, (std::vector<std::string>{"f-1", "f-3"}));
}

TEST_F(CanvasDialogsTest, AConfirmationShowsWhatIsSharedAndAnswersYes) {
    std::optional<bool> confirmed;
    const std::string link = "https://share.fizzgrove.games/facebook/fizzgrove/shareGame.php";
    dialogs.askConfirm({"Post to your wall", "Post this link to your wall?", link, "Post",
                        "Fizzgrove - scratch for fun and points"},
                       [&](bool c) { confirmed = c; });
    EXPECT_EQ(text("TextDialogTitle"), "POST TO YOUR WALL");
    EXPECT_EQ(text("TextDialogText"), "Post this link to your wall?");
    // A titled link's card names the page and its site, not the whole address.
    EXPECT_EQ(text("Link/Title"), "Fizzgrove - scratch for fun and points");
    EXPECT_EQ(text("Link/Site"), "share.fizzgrove.games");
    EXPECT_EQ(text("Link/Text"), "<none>");
    EXPECT_EQ(text("ButtonDialogConfirm/Text"), "Post");
    EXPECT_EQ(text("ButtonDialogCancel/Text"), "Cancel");
    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    EXPECT_EQ(confirmed, true);

    // A link without a title is shown as it will be shared.
    dialogs.askConfirm(
        {"Share a link", "Share this link with your friends?",
         "https://share.fizzgrove.games/facebook/fizzgrove/shareScore.php?points=750", "Share", ""},
        [&](bool c) { confirmed = c; });
    EXPECT_EQ(text("Link/Text"),
              "https://share.fizzgrove.games/\nfacebook/fizzgrove/shareScore.php?\npoints=750");
    EXPECT_EQ(text("Link/Title"), "<none>");
}

TEST_F(CanvasDialogsTest, TheDimTakesTapsMeantForTheSceneUnderIt) {
    // A full-screen button of the scene's own, under the dialog.
    engine::SceneObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::EventSystem>();
    engine::SceneObject& under =
        engine::dialogparts::uiObject(canvas, "Under", engine::dialogparts::fill());
    under.addComponent<engine::Image>();
    int clicks = 0;
    under.addComponent<engine::Button>().listeners.push_back([&] { ++clicks; });

    std::optional<bool> confirmed;
    dialogs.askConfirm({"Share a link", "", "https://x.test", "Share", ""},
                       [&](bool c) { confirmed = c; });
    blank.fx.tap(enginetest::fromTopLeft(30, 30));
    blank.fx.tap(enginetest::fromTopLeft(270, 900));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(confirmed.has_value());

    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    blank.fx.tap(enginetest::fromTopLeft(30, 30));
    EXPECT_EQ(clicks, 1) << "the scene gets its taps back once the dialog is gone";
}

TEST_F(CanvasDialogsTest, ADialogWhoseSceneWentAwayAnswersCancelledAtThePoll) {
    std::optional<bool> confirmed;
    dialogs.askConfirm({"Share a link", "", "https://x.test", "Share", ""},
                       [&](bool c) { confirmed = c; });
    blank.fx.load("Blank");
    EXPECT_FALSE(confirmed.has_value());
    dialogs.poll();
    EXPECT_EQ(confirmed, false);
    EXPECT_FALSE(dialogs.isOpen());
    dialogs.poll();
    EXPECT_EQ(confirmed, false);
}

TEST_F(CanvasDialogsTest, OneDialogAtATimeAndAGoneHostTakesItsDialogAlong) {
    int answers = 0;
    dialogs.askConfirm({"One", "", "", "OK", ""}, [&](bool) { ++answers; });
    EXPECT_THROW(dialogs.askConfirm({"Two", "", "", "OK", ""}, [&](bool) { ++answers; }),
                 std::logic_error);
    EXPECT_EQ(text("TextDialogTitle"), "ONE");

    {
        auto shortLived = std::make_unique<CanvasSocialDialogs>(blank.fx.engine());
        ASSERT_TRUE(tap("ButtonDialogConfirm"));
        EXPECT_EQ(answers, 1);
        shortLived->askConfirm({"Three", "", "", "OK", ""}, [&](bool) { ++answers; });
        const auto where = engine::targetRects(blank.fx.engine(), "ButtonDialogConfirm");
        ASSERT_FALSE(where.empty());
        shortLived.reset();
        blank.fx.tap(where.front().center());
    }
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(find("SocialDialog"), nullptr);
}

// The local social network with these dialogs over the real home scene: the home controller's
// hide callback stops game time while a dialog is up, and the game's buttons get no taps.
class HomeDialogsTest : public ::testing::Test {
protected:
    HomeDialogsTest() {
        social->setDialogHost(std::make_shared<CanvasSocialDialogs>(fx.engine()));
        fx.engine().setSocialNetwork(social);
        fx.engine().setAdvertising(ads);
        fx.engine().setServicePoll([this] {
            social->poll();
            ads->poll();
        });
        fx.load("Home");
        fx.frames(3);
        // Past the consent panel, the welcome panel's name entry waits.
        EXPECT_TRUE(tap("ButtonNPAads"));
    }
    bool tap(const std::string& name) {
        const auto rects = engine::targetRects(fx.engine(), name);
        if (rects.empty()) {
            return false;
        }
        fx.tap(rects.front().center());
        return true;
    }

    enginetest::EngineFixture fx;
    std::shared_ptr<engine::LocalSocialNetwork> social =
        std::make_shared<engine::LocalSocialNetwork>(fx.dataDir() / "data");
    std::shared_ptr<engine::LocalAdvertising> ads =
        std::make_shared<engine::LocalAdvertising>(fx.dataDir() / "data");
};

TEST_F(HomeDialogsTest, SignInStopsGameTimeAndTheLoginShowsOnTheHomeScreen) {
    ASSERT_TRUE(social->isInitialized());
    std::optional<engine::LoginResult> result;
    social->logInWithReadPermissions({"public_profile", "email"},
                                     [&](const engine::LoginResult& r) { result = r; });
    fx.frame();
    ASSERT_NE(fx.scene().find("SocialDialog"), nullptr);
    EXPECT_EQ(fx.engine().time().timeScale, 0.0f);

    // The welcome panel's name entry lies under the dialog: a tap there must not reach it.
    engine::SceneObject* welcomeName = fx.scene().find("InputName");
    ASSERT_NE(welcomeName, nullptr);
    const auto* entry = welcomeName->getComponent<engine::InputField>();
    ASSERT_TRUE(tap("InputName"));
    EXPECT_FALSE(entry->focused());

    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->cancelled);
    EXPECT_EQ(fx.engine().time().timeScale, 1.0f);
    EXPECT_TRUE(social->isLoggedIn());
    EXPECT_EQ(fx.scene().find("SocialDialog"), nullptr);
    ASSERT_TRUE(tap("InputName"));
    EXPECT_TRUE(entry->focused()) << "the game has its taps back";
}

TEST_F(HomeDialogsTest, ACancelledInvitationShowsTheGameAgainAndPaysNothing) {
    social->logInWithReadPermissions({"public_profile", "email"}, {});
    fx.frame();
    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    ASSERT_TRUE(social->isLoggedIn());

    std::optional<engine::AppRequestResult> result;
    social->appRequest({}, [&](const engine::AppRequestResult& r) { result = r; });
    fx.frame();
    EXPECT_EQ(fx.engine().time().timeScale, 0.0f);
    ASSERT_TRUE(tap("Friend1"));
    ASSERT_TRUE(tap("ButtonDialogCancel"));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cancelled);
    EXPECT_TRUE(social->invitations().empty());
    EXPECT_EQ(fx.engine().time().timeScale, 1.0f);
}

TEST_F(HomeDialogsTest, ADialogLeftOpenByASceneChangeEndsCancelledAndTimeRunsAgain) {
    social->logInWithReadPermissions({"public_profile", "email"}, {});
    fx.frame();
    ASSERT_TRUE(tap("ButtonDialogConfirm"));
    std::optional<engine::ShareLinkResult> result;
    social->shareLink({"https://x.test/s", "", "", ""},
                      [&](const engine::ShareLinkResult& r) { result = r; });
    fx.frame();
    ASSERT_EQ(fx.engine().time().timeScale, 0.0f);

    fx.load("Home");
    fx.frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cancelled);
    EXPECT_EQ(fx.engine().time().timeScale, 1.0f);
    EXPECT_TRUE(social->posts().empty());
    EXPECT_EQ(fx.scene().find("SocialDialog"), nullptr);
}

} // namespace
