#pragma once
// What UI ray casts hit and the renderer draws on a canvas: a coloured rectangle of some kind.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Tinted.h"

namespace engine {

class Graphic : public Component, public Tinted {
public:
    Color color = Color::white();
    Color& tint() override { return color; }
    bool raycastTarget = true;
    bool enabled = true;
};

} // namespace engine
