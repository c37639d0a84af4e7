// The home screen and a ticket driven from the keyboard alone: the name typed at once and
// confirmed with Return, the focus ring over the panel on top, Escape at every level, the quit
// question, and the scratch cursor on a ticket.

#include "HomeFixture.h"

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "ticket/Amount.h"

#include <cmath>
#include <filesystem>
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
    // The first stop is the first ticket, not the quit button above it.
    press(Key::Tab);
    EXPECT_EQ(ringOn(), "ButtonMillion");
    press(Key::Down);
    EXPECT_EQ(ringOn(), "ButtonHalfMillion");
    press(Key::Tab, engine::MOD_SHIFT);
    EXPECT_EQ(ringOn(), "ButtonMillion");
    press(Key::Up);
    EXPECT_EQ(ringOn(), "ButtonExit");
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

TEST_F(HomeKeyboardTest, TheQuitQuestionOffersKeepPlayingFirst) {
    seedPlayer("Ann", "2026/12/23", 100);
    // Opened from the keyboard, the ring is on KEEP PLAYING at once; opened with the mouse,
    // Tab puts it there. Return there keeps the game running.
    const struct {
        const char* how;
        bool byKey;
    } cases[] = {{"Escape", true}, {"the X button", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        startHome();
        if (c.byKey) {
            press(Key::Escape);
            runFrames(1);
        } else {
            tap("Canvas/TopBar/ButtonExit");
            runFrames(1);
            EXPECT_EQ(ringOn(), "");
            press(Key::Tab);
        }
        ASSERT_TRUE(active("Canvas/QuitPanel"));
        EXPECT_EQ(ringOn(), "ButtonStay");
        press(Key::Return);
        runFrames(1);
        EXPECT_FALSE(active("Canvas/QuitPanel"));
        EXPECT_FALSE(engine.device().quitRequested());
    }
}

TEST_F(HomeKeyboardTest, TheRingFollowsTheShapeOfWhatItIsRound) {
    // Picture buttons are rounded, the round X is a circle, the name field is square.
    startHome();
    runFrames(1);
    ASSERT_TRUE(events().focusRing()); // on the name field, which takes the typing
    EXPECT_FLOAT_EQ(events().focusRingRadius(), 0.0f);

    typeText("Ann");
    press(Key::Return);
    runSeconds(5.5f);
    const struct {
        const char* button;
        float low;
        float high;
    } cases[] = {
        {"ButtonMillion", 20.0f, 60.0f},
        {"ButtonExit", 36.0f, 36.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        for (int i = 0; i < 20 && ringOn() != c.button; ++i) {
            press(Key::Tab);
        }
        ASSERT_EQ(ringOn(), c.button);
        const auto ring = events().focusRing();
        const float radius = events().focusRingRadius();
        EXPECT_GE(radius, c.low);
        EXPECT_LE(radius, c.high);
        EXPECT_LE(radius, ring->height * 0.5f);
    }
}

TEST_F(HomeKeyboardTest, CtrlAInTheNameFieldSelectsAllAndTypingReplacesIt) {
    const struct {
        const char* what;
        bool backspace;
        const char* typed;
        const char* name;
    } cases[] = {{"typing", false, "Bo", "Bo"}, {"Backspace", true, "Cy", "Cy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dbFile());
        startHome();
        runFrames(1);
        typeText("Annabel");
        press(Key::A, engine::MOD_CTRL);
        auto* field =
            object("Canvas/WelcomePanel/Window/InputName").getComponent<engine::InputField>();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->allSelected());
        if (c.backspace) {
            press(Key::Backspace);
            EXPECT_EQ(field->text, "");
        }
        typeText(c.typed);
        EXPECT_FALSE(field->allSelected());
        press(Key::Return);
        EXPECT_EQ(settingsRows(),
                  std::vector<std::string>{std::string(c.name) + "|2026/12/23|500"});
    }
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

    // U uncovers the cell under the cursor at once, as a right click does.
    Amount* target = nullptr;
    for (Amount* cell : scene().findComponents<Amount>()) {
        if (!cell->numberUncovered() && cell->gameObject().name().rfind("Amount1", 0) == 0) {
            target = cell;
        }
    }
    ASSERT_NE(target, nullptr);
    const engine::Camera* camera = engine::Camera::main(scene());
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 at = camera->worldToScreenPoint(target->gameObject().transform().position());
    const auto cursor = events().scratchCursorPosition();
    ASSERT_TRUE(cursor);
    // Walk the cursor onto the cell with the arrows.
    const auto hold = [&](Key key, float pixels) {
        engine.input().pressKey(key);
        engine.input().setKeyHeld(key, true);
        runSeconds(pixels / engine::EventSystem::CURSOR_SPEED);
        engine.input().setKeyHeld(key, false);
        runFrames(1);
    };
    const engine::Vec2 from = *events().scratchCursorPosition();
    hold(at.x < from.x ? Key::Left : Key::Right, std::abs(at.x - from.x));
    hold(at.y < from.y ? Key::Down : Key::Up, std::abs(at.y - from.y));
    EXPECT_FALSE(target->numberUncovered());
    press(Key::U);
    runFrames(1);
    EXPECT_TRUE(target->numberUncovered());

    press(Key::Escape); // HOME
    runFrames(3);
    EXPECT_EQ(scene().name(), "Home");
}

} // namespace
