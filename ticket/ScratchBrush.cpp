#include "ticket/ScratchBrush.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Converting a float that no int can hold is undefined; such a pixel lies outside any texture.
std::optional<int> truncated(float v) {
    constexpr float LIMIT = 2147483520.0f; // the largest float below 2^31
    if (!(v > -LIMIT && v < LIMIT)) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

int saturated(std::int64_t v) {
    constexpr std::int64_t HIGH = std::numeric_limits<int>::max();
    constexpr std::int64_t LOW = std::numeric_limits<int>::min();
    return static_cast<int>(v > HIGH ? HIGH : (v < LOW ? LOW : v));
}

} // namespace

engine::Vec2 textureCoordinates(engine::Vec2 worldPoint, engine::Rect bounds, int width,
                                int height) {
    return {(worldPoint.x - bounds.x) / bounds.width * static_cast<float>(width),
            (worldPoint.y - bounds.y) / bounds.height * static_cast<float>(height)};
}

void paintSquare(engine::Texture& texture, engine::Vec2 pos, engine::Vec2 size, engine::Color col) {
    const float left = pos.x - size.x * 0.5f;
    const float bottom = pos.y - size.y * 0.5f;
    for (int i = 0; static_cast<float>(i) < size.x; ++i) {
        const auto x = truncated(left + static_cast<float>(i));
        for (int j = 0; static_cast<float>(j) < size.y; ++j) {
            const auto y = truncated(bottom + static_cast<float>(j));
            if (x && y) {
                texture.setPixel(*x, *y, col);
            }
        }
    }
}

int brushCount(engine::Vec2 size) {
    return truncated(size.y * BRUSH_COUNT_FACTOR).value_or(0);
}

int addBrushCount(int drawnPixels, engine::Vec2 size) {
    return saturated(static_cast<std::int64_t>(drawnPixels) + brushCount(size));
}

int coverPixelCount(int width, int height) {
    const float pixels = static_cast<float>(width) * static_cast<float>(height);
    return truncated(pixels).value_or(std::numeric_limits<int>::max());
}

int percentageOf(int drawnPixels, int totalPixels) {
    if (totalPixels <= 0) {
        return 0;
    }
    return saturated(static_cast<std::int64_t>(drawnPixels) * 100 / totalPixels);
}
