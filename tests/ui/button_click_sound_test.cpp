// Every button of the game's scenes clicks when pressed, panels' buttons included.

#include "ui/ButtonClickSound.h"

#include "home/HomeFixture.h"

#include <gtest/gtest.h>

namespace {

class ButtonClickSoundTest : public HomeFixture {
protected:
    ButtonClickSound& clicks() {
        auto* script = object("ClickSound").getComponent<ButtonClickSound>();
        // A reference cannot stand for a missing component, so the lookup throws, which fails the
        // test with a message.
        if (script == nullptr) {
            throw std::runtime_error("no ButtonClickSound");
        }
        return *script;
    }
};

TEST_F(ButtonClickSoundTest, EachPressOfAnyButtonPlaysTheClick) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f);
    EXPECT_GE(clicks().buttonsWired(), 15) << "the screen's buttons and its panels' buttons";
    // Wiring the buttons must not itself count as a press.
    EXPECT_EQ(clicks().clicksPlayed(), 0);
    tap("Canvas/ButtonInfo");
    EXPECT_EQ(clicks().clicksPlayed(), 1);
    tap("Canvas/PanelInfo/Window/ButtonClose");
    EXPECT_EQ(clicks().clicksPlayed(), 2) << "a panel's button";
    tap("Canvas/Logo"); // no button
    EXPECT_EQ(clicks().clicksPlayed(), 2);
}

TEST_F(ButtonClickSoundTest, TicketScenesClickToo) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    tap("Canvas/ButtonMillion");
    // Gives the scene change frames to happen before the name is checked.
    runFrames(3);
    ASSERT_EQ(scene().name(), "MillionLottery");
    tap("Canvas/PanelInfo/ButtonOdds");
    // Two buttons were tapped, but the count is 1: the press on the home screen is not carried
    // into the ticket scene's count.
    EXPECT_EQ(clicks().clicksPlayed(), 1);
}

} // namespace
