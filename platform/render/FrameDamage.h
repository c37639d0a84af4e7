#pragma once
// What a frame draws, as records that compare, and the parts of the screen where two frames'
// drawing differs. A screen that keeps its pixels (a surface, a window's canvas) redraws only
// those parts over what the last frame left: a still home screen costs one copy, not a scene.

#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Whole logical pixels [x0, x1) x [y0, y1), origin top-left as SDL counts them.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const {
        return empty() ? 0 : static_cast<long long>(x1 - x0) * static_cast<long long>(y1 - y0);
    }
    bool intersects(const PixelBox& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool contains(const PixelBox& o) const {
        return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1;
    }
    PixelBox united(const PixelBox& o) const;
    PixelBox intersected(const PixelBox& o) const;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// One copy or fill as a frame asked for it. Two equal looks drawn over equal pixels leave
// equal pixels: a picture is known by a number no other picture of the run has and its
// version, so a label made again or a cover brushed counts as a change.
struct DrawLook {
    std::uint64_t picture = 0; // 0: a fill of `color`
    std::uint64_t version = 0;
    Rect screen; // origin bottom-left, as drawn
    Color color; // tint of a picture, colour of a fill
    float degrees = 0.0f;
    std::optional<PixelBox> clip;
    // Every pixel the draw may touch, clipped; follows from the rest (and the scale).
    PixelBox reach;
    // Drawn again only whole: a renderer whose clipped copy of it would not give the same
    // pixels as the copy unclipped (SDL's software renderer scales or turns a clipped copy from
    // another starting point).
    bool uncut = false;
    friend bool operator==(const DrawLook& a, const DrawLook& b) {
        return a.picture == b.picture && a.version == b.version && a.screen == b.screen &&
               a.color == b.color && a.degrees == b.degrees && a.clip == b.clip;
    }
};

// The pixels a draw into `screen` (origin bottom-left, of a view `viewHeight` high) turned by
// `degrees` may touch, `margin` pixels wider on every side, within `clip`.
PixelBox reachOf(Rect screen, float degrees, float viewHeight, const std::optional<PixelBox>& clip,
                 int margin);

// Boxes that hold every pixel drawn differently by `now` than by `before`: the reach of each
// draw that has no equal at its place in the other frame's order. A box never cuts through a
// clip of `now`, nor through an uncut draw of it (it takes them whole), so a draw redrawn in a
// box is clipped as in a whole frame. Few boxes: overlapping ones are merged.
std::vector<PixelBox> damageBetween(const std::vector<DrawLook>& before,
                                    const std::vector<DrawLook>& now);

// For each draw of `now`, the index of the equal draw of `before` it is paired with, in the
// order damageBetween() pairs them; NO_PARTNER for a draw that changed.
inline constexpr std::size_t NO_PARTNER = static_cast<std::size_t>(-1);
std::vector<std::size_t> partnersIn(const std::vector<DrawLook>& before,
                                    const std::vector<DrawLook>& now);

} // namespace engine
