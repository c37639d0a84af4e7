// The banner as UI of the scene: it takes the taps on it, so nothing beneath is pressed, and it
// sits at the bottom, the top, or where the scene marks its middle slot.

#include "platform/dialogs/BannerView.h"

#include "support/BlankScene.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/services/ScriptedAdvertising.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using engine::BannerPosition;

// Puts a button that fills the canvas beneath the banner and counts presses on both, so each tap
// shows who received it. The screen is 540 by 960, with y running upwards from the bottom edge.
class BannerViewTest : public ::testing::Test {
protected:
    BannerViewTest() {
        engine::Scene& scene = blank.fx.scene();
        scene.createObject("EventSystem").addComponent<engine::EventSystem>();
        engine::SceneObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        // A button over the whole screen: whatever reaches the game presses it.
        engine::SceneObject& under = scene.createObject("Under", &canvas);
        // The banner is expected to win over this button by its place on top, not because the
        // button has a gap there.
        under.addComponent<engine::RectTransform>().stretchToParent();
        under.addComponent<engine::Image>();
        under.addComponent<engine::Button>().listeners.push_back([this] { ++underPresses; });
        view.setOnClick([this] { ++bannerPresses; });
        ads.initialize();
    }
    // The order matters: the service records the request, sync brings the view into line with it,
    // and the frame lets layout settle before a test reads rectangles or taps.
    void show(BannerPosition position) {
        ads.showBanner(position);
        view.sync();
        blank.fx.frame();
    }

    enginetest::BlankScene blank;
    engine::ScriptedAdvertising ads;
    // Built from blank's engine and from ads, so it must be declared after both; it is then also
    // destroyed before them.
    engine::BannerView view{blank.fx.engine(), ads};
    int underPresses = 0;
    int bannerPresses = 0;
};

TEST_F(BannerViewTest, ATapOnTheBannerReachesNothingBeneathIt) {
    show(BannerPosition::Bottom);
    const auto shown = view.shownRect();
    ASSERT_TRUE(shown.has_value());
    // One tap goes to the middle and one close to the lower left corner, so the whole width has to
    // catch taps. The third, 20 units above the top edge, must reach the button again.
    blank.fx.tap({shown->center().x, shown->center().y});
    blank.fx.tap({10.0f, shown->y + 2.0f});
    EXPECT_EQ(bannerPresses, 2);
    EXPECT_EQ(underPresses, 0);
    // Above the banner the game is reached as before.
    blank.fx.tap({270.0f, shown->y + shown->height + 20.0f});
    EXPECT_EQ(underPresses, 1);
    EXPECT_EQ(bannerPresses, 2);
}

// At a width of 540 the ratio 320 to 50 gives a height of 84.375. The tolerance leaves room for
// rounding: a height of 84 gives 6.43 against 6.4.
TEST_F(BannerViewTest, TheBannerKeepsStandardProportionsAcrossTheScreen) {
    show(BannerPosition::Bottom);
    const auto bottom = view.shownRect();
    ASSERT_TRUE(bottom.has_value());
    EXPECT_FLOAT_EQ(bottom->x, 0.0f);
    EXPECT_FLOAT_EQ(bottom->y, 0.0f);
    EXPECT_FLOAT_EQ(bottom->width, 540.0f);
    // 320 x 50, the usual phone banner, at the screen's width.
    EXPECT_NEAR(bottom->width / bottom->height, 320.0f / 50.0f, 0.05f);
    show(BannerPosition::Top);
    EXPECT_FLOAT_EQ(view.shownRect()->y + view.shownRect()->height, 960.0f);
    show(BannerPosition::Middle);
    EXPECT_FLOAT_EQ(view.shownRect()->center().y, 480.0f);
}

// The slot is anchored to the bottom centre and raised by 300, so a banner centred at 300 can only
// have followed it. Without a slot the middle would be 480, half the screen's height.
TEST_F(BannerViewTest, AMiddleBannerGoesToTheScenesSlot) {
    // The view finds the slot by this name, so the object has to carry the constant exactly.
    engine::SceneObject& slot = blank.fx.scene().createObject(engine::BannerView::MIDDLE_SLOT_NAME,
                                                              blank.fx.scene().find("Canvas"));
    auto& rect = slot.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, 300.0f};
    rect.sizeDelta = {500.0f, 84.0f};
    show(BannerPosition::Middle);
    EXPECT_FLOAT_EQ(view.shownRect()->center().y, 300.0f);
    // A bottom banner ignores the slot.
    show(BannerPosition::Bottom);
    EXPECT_FLOAT_EQ(view.shownRect()->y, 0.0f);
}

TEST_F(BannerViewTest, AHiddenOrSuppressedBannerLeavesTheGameReachable) {
    show(BannerPosition::Bottom);
    ads.hideBanner();
    view.sync();
    EXPECT_FALSE(view.shownRect().has_value());
    // The point lies inside the strip the banner filled a moment ago. The press must reach the
    // button straight after sync, with no frame in between.
    blank.fx.tap({270.0f, 30.0f});
    EXPECT_EQ(underPresses, 1);

    bool dialogOpen = true;
    // The predicate reads dialogOpen by reference, so flipping the variable and calling sync is
    // enough to change the outcome. The service goes on showing its banner meanwhile; only the
    // view holds it back, and no second showBanner is needed.
    view.setSuppressed([&dialogOpen] { return dialogOpen; });
    show(BannerPosition::Bottom);
    EXPECT_FALSE(view.shownRect().has_value());
    dialogOpen = false;
    view.sync();
    EXPECT_TRUE(view.shownRect().has_value());
    EXPECT_EQ(bannerPresses, 0);
}

TEST_F(BannerViewTest, APanelOverTheWholeScreenLiesAboveTheBannerAndTabPassesTheBannerBy) {
    show(BannerPosition::Bottom);
    ASSERT_TRUE(view.shownRect().has_value());
    const engine::Vec2 screen{540.0f, 960.0f};
    // Collects what the Tab key can reach across the screen. The banner takes taps but must not
    // appear among these objects.
    for (const engine::SceneObject* o :
         engine::topFocusLayer(blank.fx.scene(), screen).focusables) {
        EXPECT_NE(o->name(), engine::BannerView::PICTURE_NAME) << "the banner is no Tab stop";
    }
    // A panel with a label of its own, opened over everything.
    engine::Scene& scene = blank.fx.scene();
    // Added to the canvas after the button, so it covers the whole screen above it. The next sync
    // must notice the cover and withdraw the banner.
    engine::SceneObject& panel = scene.createObject("Panel", scene.find("Canvas"));
    panel.addComponent<engine::RectTransform>().stretchToParent();
    panel.addComponent<engine::Image>();
    engine::SceneObject& label = scene.createObject("Title", &panel);
    label.addComponent<engine::RectTransform>();
    label.addComponent<engine::Text>().text = "A PANEL";
    view.sync();
    EXPECT_FALSE(view.shownRect().has_value());
    // Falls where the banner was, so a banner still taking taps under the panel would be counted.
    blank.fx.tap({270.0f, 30.0f});
    EXPECT_EQ(bannerPresses, 0);
    panel.setActive(false);
    view.sync();
    EXPECT_TRUE(view.shownRect().has_value()) << "back once the panel has gone";
}

} // namespace
