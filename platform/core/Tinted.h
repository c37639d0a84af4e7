#pragma once
// A component drawn in a colour that animations may change (a sprite, a widget), so the
// animator need not know how either draws.

#include "platform/core/Math.h"

namespace engine {

class Tinted {
public:
    virtual ~Tinted() = default;

    virtual Color& tint() = 0;
};

} // namespace engine
