#pragma once
// The scratch cell's arithmetic, apart from the frame loop so that it can be checked on its own:
// where a world point falls on a cover's texture, which pixels one brush call writes and the
// whole-number percentage a cell reports.

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "ticket/CoverMask.h"

#include <optional>
#include <vector>

// Side of the square a finger clears, in texture pixels.
inline constexpr float BRUSH_SIZE = 30.0f;

// Texture pixels x0..x1, y0..y1 (inclusive, y from the bottom).
struct PixelBox {
    int x0, y0, x1, y1;
    int count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// Texture coordinates of `worldPoint` on a texture of `width` x `height` pixels spread over the
// world box `bounds` (y from the bottom). Not clamped: a point on the far edge gives the width.
engine::Vec2 textureCoordinates(engine::Vec2 worldPoint, engine::Rect bounds, int width,
                                int height);

// The pixels of a `width` x `height` texture that the size.x x size.y square centred on `pos`
// covers: column i and row j go to (trunc(left + i), trunc(bottom + j)), truncated toward zero,
// with left/bottom the square's lower corner; whatever falls outside is dropped. Nothing when
// the square misses the texture (or its position is not a number).
std::optional<PixelBox> brushBox(engine::Vec2 pos, engine::Vec2 size, int width, int height);

// A place where the brush lands on a stroke: the world point, and how far along the stroke it
// lies (0 at its start, 1 at its end).
struct StrokeStamp {
    engine::Vec2 world;
    float along = 0.0f;
};

// Where the brush lands so that the stroke from `from` to `to` leaves an unbroken track on a
// cover of `width` x `height` texture pixels spread over the world box `bounds`: both ends of
// the part of the segment that lies over the cover and points between them no farther apart
// than half the brush (in texture pixels). Nothing when the segment misses the cover; one stamp
// when it is a point on it.
std::vector<StrokeStamp> strokeStamps(engine::Vec2 from, engine::Vec2 to, engine::Rect bounds,
                                      int width, int height);

// Writes `col` into the square's pixels (see brushBox) and marks them uncovered in `mask`, which
// has the texture's size. Returns how many of them were still covered. Call apply() once
// afterwards.
int paintSquare(engine::Texture& texture, CoverMask& mask, engine::Vec2 pos, engine::Vec2 size,
                engine::Color col);

// Pixel count of a cover picture of `width` x `height`, multiplied as floats and truncated.
int coverPixelCount(int width, int height);

// uncoveredPixels * 100 / totalPixels in whole numbers, truncated toward zero; 0 for a cover
// without pixels. Worked out in 64 bits so a big cover cannot wrap into a negative percentage.
int percentageOf(int uncoveredPixels, int totalPixels);
