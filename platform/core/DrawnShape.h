#pragma once
// What a pointer hit takes from the picture drawn on an object: its size (world units before
// scale) and its draw order. The renderer's sprite component answers, so the colliders need
// not know how pictures are drawn.

#include "platform/core/Math.h"

#include <optional>

namespace engine {

class DrawnShape {
public:
    virtual ~DrawnShape() = default;

    // None while nothing is drawn.
    virtual std::optional<Vec2> drawnSize() const = 0;
    // Higher draws on top.
    virtual int drawnOrder() const = 0;
};

} // namespace engine
