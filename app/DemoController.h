#pragma once
// The engine demo: a button that recolours a sprite and counts presses, and a routine that
// turns a sprite and blinks a label. Shows the engine layer at work in a window.

#include "platform/core/Script.h"

class DemoController : public engine::Script {
public:
    DemoController();
    SCENE_TYPE_NAME(DemoController)
    void start() override;
    void update() override;

    void Press();

private:
    engine::Routine blink();

    engine::ObjectRef spinner;
    engine::ObjectRef marker;
    engine::ObjectRef label;
    int presses = 0;
};
