#pragma once
// Gives every button of its scene the click sound: at the first frame each button gets a
// listener that plays "Sounds/click", so a press is heard whatever the button does.

#include "platform/core/Script.h"

#include <string>

class ButtonClickSound : public engine::Script {
public:
    inline static const std::string CLICK_CLIP = "Sounds/click";

    SCENE_TYPE_NAME(ButtonClickSound)
    void start() override;

    // Buttons that play the click, and clicks played (for tests).
    int buttonsWired() const { return wired; }
    int clicksPlayed() const { return played; }

private:
    int wired = 0;
    int played = 0;
};
