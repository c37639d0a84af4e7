#pragma once
// What UI ray casts hit and the renderer draws on a canvas: a coloured rectangle of some kind.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    bool enabled = true;
};

} // namespace engine
