#pragma once
// The scratch cell's arithmetic, apart from the frame loop so that it can be checked on its own:
// where a world point falls on a cover's texture, which pixels one brush call writes, how much the
// running scratch count grows per call and the whole-number percentage a cell reports.

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

// Side of the square a finger clears, in texture pixels.
inline constexpr float BRUSH_SIZE = 30.0f;
// A brush call adds size.y times this to the running count, whatever it cleared.
inline constexpr float BRUSH_COUNT_FACTOR = 7.0f;
// A fresh cell's count; so a fresh cell of 100 pixels or fewer already shows some progress.
inline constexpr int FIRST_DRAWN_PIXELS = 1;

// Texture coordinates of `worldPoint` on a texture of `width` x `height` pixels spread over the
// world box `bounds` (y from the bottom). Not clamped: a point on the far edge gives the width.
engine::Vec2 textureCoordinates(engine::Vec2 worldPoint, engine::Rect bounds, int width,
                                int height);

// Writes `col` into the size.x x size.y square centred on `pos`: column i and row j go to
// (trunc(left + i), trunc(bottom + j)), truncated toward zero, with left/bottom the square's lower
// corner. Pixels outside the texture are skipped by the texture itself; a coordinate no int can
// hold is skipped here. Call apply() once afterwards.
void paintSquare(engine::Texture& texture, engine::Vec2 pos, engine::Vec2 size, engine::Color col);

// What one brush call adds to the running count: trunc(size.y * 7), 210 for the 30 x 30 brush.
int brushCount(engine::Vec2 size);

// The running count after one more brush call; it stops at the largest int instead of wrapping.
int addBrushCount(int drawnPixels, engine::Vec2 size);

// Pixel count of a cover picture of `width` x `height`, multiplied as floats and truncated.
int coverPixelCount(int width, int height);

// drawnPixels * 100 / totalPixels in whole numbers, truncated toward zero; 0 for a cover without
// pixels. Worked out in 64 bits so a long scratch cannot wrap into a negative percentage.
int percentageOf(int drawnPixels, int totalPixels);
