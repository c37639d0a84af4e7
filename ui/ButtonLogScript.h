#pragma once
// A script with no behaviour that a scene may place on a button.

#include "platform/core/Script.h"

class ButtonLogScript : public engine::Script {
public:
    SCENE_TYPE_NAME(ButtonLogScript)
};
