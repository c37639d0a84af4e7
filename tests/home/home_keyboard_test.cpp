// The home screen and a ticket driven from the keyboard alone: the name typed at once and
// confirmed with Return, the focus ring over the panel on top, Escape at every level, the quit
// question, and the scratch cursor on a ticket.

#include "HomeFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "ticket/Amount.h"

#include <string>

namespace {

using engine::Key;

class HomeKeyboardTest : public HomeFixture {
protected:
    void press(Key key, unsigned modifiers = engine::MOD_NONE) {
        engine.input().pressKey(key, modifiers);
        runFrames(1);
    }
    engine::EventSystem& events() {
        auto found = scene().findComponents<engine::EventSystem>();
        if (found.empty()) {
            throw std::runtime_error("no EventSystem");
        }
        return *found.front();
    }
    // The name of the object the focus ring is round, or "" when there is none.
    std::string ringOn() {
        const auto ring = events().focusRing();
        if (!ring) {
            return "";
        }
        for (engine::Button* b : scene().findComponents<engine::Button>()) {
            const engine::Rect r = b->gameObject().rectTransform()->worldBounds();
            if (b->highlighted() && r.x - 4.0f == ring->x && r.y - 4.0f == ring->y) {
                return b->gameObject().name();
            }
        }
        return "?";
    }
    // Shown: active, and not shrunk away (the history and odds panels hide by their scale).
    bool active(const std::string& path) {
        const engine::SceneObject& o = object(path);
        return o.activeInHierarchy() && o.transform().localScale.x > 0.0f;
    }
};

TEST_F(HomeKeyboardTest, TheNameIsTypedWithoutAClickAndReturnConfirmsIt) {
    startHome();
    runFrames(1);
    typeText("Ann");
    press(Key::Return);
    EXPECT_EQ(settingsRows(), std::vector<std::string>{"Ann|2026/12/23|500"});
    EXPECT_EQ(text("Canvas/TopBar/TextUserName").text, "Ann");
}

TEST_F(HomeKeyboardTest, TabShiftTabAndArrowsWalkTheButtonsOfThePanelOnTop) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    EXPECT_EQ(events().focusRing(), std::nullopt);
    press(Key::Tab);
    EXPECT_EQ(ringOn(), "ButtonExit");
    press(Key::Tab);
    EXPECT_EQ(ringOn(), "ButtonMillion");
    press(Key::Down);
    EXPECT_EQ(ringOn(), "ButtonHalfMillion");
    press(Key::Tab, engine::MOD_SHIFT);
    EXPECT_EQ(ringOn(), "ButtonMillion");
    press(Key::Up);
    press(Key::Up); // from the first it wraps round to the last
    EXPECT_NE(ringOn(), "ButtonExit");
    EXPECT_NE(ringOn(), "");

    // An open panel keeps the ring to its own buttons.
    tap("Canvas/ButtonInfo");
    press(Key::Tab);
    EXPECT_EQ(ringOn(), "ButtonClose");
    press(Key::Tab);
    EXPECT_EQ(ringOn(), "ButtonClose");
    press(Key::Space);
    EXPECT_FALSE(active("Canvas/PanelInfo"));
    EXPECT_EQ(events().focusRing(), std::nullopt);
}

TEST_F(HomeKeyboardTest, ReturnOnTheFocusedTicketBuysIt) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    press(Key::Tab);
    press(Key::Tab);
    ASSERT_EQ(ringOn(), "ButtonMillion");
    press(Key::Return);
    runFrames(2);
    EXPECT_EQ(scene().name(), "MillionLottery");
    EXPECT_EQ(settingsRows(), std::vector<std::string>{"Ann|2026/12/23|75"});
}

TEST_F(HomeKeyboardTest, EscapeClosesWhateverPanelIsOnTop) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f); // the greeting's toast band goes first
    const struct {
        const char* opener;
        const char* panel;
    } panels[] = {
        {"Canvas/ButtonInfo", "Canvas/PanelInfo"},
        {"Canvas/ButtonGetPoints", "Canvas/GetPointsPanel"},
        {"Canvas/ButtonHistory", "Canvas/PanelLog"},
        {"Canvas/ButtonOdds", "Canvas/PanelOdds"},
        {"Canvas/ButtonSettings", "Canvas/SettingsPanel"},
    };
    for (const auto& p : panels) {
        tap(p.opener);
        runFrames(2);
        ASSERT_TRUE(active(p.panel)) << p.panel;
        press(Key::Escape);
        runFrames(1);
        EXPECT_FALSE(active(p.panel)) << p.panel;
        EXPECT_FALSE(active("Canvas/QuitPanel")) << "one Escape closed " << p.panel << " only";
    }
}

TEST_F(HomeKeyboardTest, EscapeOnTheHomeScreenAsksBeforeQuittingAndAgainTakesTheQuestionBack) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    press(Key::Escape);
    EXPECT_TRUE(active("Canvas/QuitPanel"));
    EXPECT_FALSE(engine.device().quitRequested());
    press(Key::Escape);
    EXPECT_FALSE(active("Canvas/QuitPanel"));
    EXPECT_FALSE(engine.device().quitRequested());

    tap("Canvas/TopBar/ButtonExit");
    EXPECT_TRUE(active("Canvas/QuitPanel"));
    EXPECT_FALSE(engine.device().quitRequested());
    tap("Canvas/QuitPanel/Window/ButtonQuit");
    EXPECT_TRUE(engine.device().quitRequested());
}

TEST_F(HomeKeyboardTest, ButtonsLightUpUnderTheMouse) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    auto& million = *object("Canvas/ButtonMillion").getComponent<engine::Button>();
    engine.input().setPointer(
        object("Canvas/ButtonMillion").rectTransform()->worldBounds().center());
    runFrames(1);
    EXPECT_TRUE(million.highlighted());
    EXPECT_EQ(million.tint(), million.hoverColor);
    engine.input().setPointer({5.0f, 5.0f});
    runFrames(1);
    EXPECT_FALSE(million.highlighted());
    EXPECT_EQ(million.tint(), million.normalColor);
}

TEST_F(HomeKeyboardTest, OnATicketEscapeClosesTheIntroThenGoesHomeAndTheArrowsAndSpaceScratch) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    tap("Canvas/ButtonMillion");
    runSeconds(2.5f);
    ASSERT_EQ(scene().name(), "MillionLottery");
    press(Key::Escape); // the intro panel goes, the ticket stays
    runSeconds(1.0f);
    ASSERT_EQ(scene().name(), "MillionLottery");

    // The cursor starts in the middle of the screen; Space held scratches as it moves.
    engine.input().pressKey(Key::Left);
    engine.input().setKeyHeld(Key::Left, true);
    runFrames(1);
    engine.input().setKeyHeld(Key::Left, false);
    ASSERT_TRUE(events().scratchCursorPosition().has_value());
    engine.input().pressKey(Key::Space);
    engine.input().setKeyHeld(Key::Space, true);
    engine.input().setKeyHeld(Key::Right, true);
    runSeconds(0.5f);
    engine.input().setKeyHeld(Key::Right, false);
    engine.input().setKeyHeld(Key::Space, false);
    runFrames(2);
    float scratched = 0.0f;
    for (Amount* cell : scene().findComponents<Amount>()) {
        scratched += cell->percentageAppeared;
    }
    EXPECT_GT(scratched, 0.0f);

    press(Key::Escape); // HOME
    runFrames(3);
    EXPECT_EQ(scene().name(), "Home");
}

} // namespace
