#include "ticket/ScratchBrush.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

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

std::optional<PixelBox> brushBox(engine::Vec2 pos, engine::Vec2 size, int width, int height) {
    if (!(size.x > 0.0f && size.y > 0.0f) || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // Columns trunc(left + i) for i = 0 .. ceil(size) - 1 form one unbroken run (two of them can
    // land on 0 when left is negative), so the first and last say it all. Clamping just outside
    // the texture first keeps the truncation defined and changes no pixel inside it.
    const auto run = [](float start, float extent,
                        int limit) -> std::optional<std::pair<int, int>> {
        const float last = start + (std::ceil(extent) - 1.0f);
        const auto clampTrunc = [limit](float v) {
            return static_cast<int>(std::clamp(v, -2.0f, static_cast<float>(limit) + 1.0f));
        };
        if (std::isnan(start) || std::isnan(last)) {
            return std::nullopt;
        }
        const int lo = std::max(clampTrunc(start), 0);
        const int hi = std::min(clampTrunc(last), limit - 1);
        if (lo > hi) {
            return std::nullopt;
        }
        return std::pair{lo, hi};
    };
    const auto columns = run(pos.x - size.x * 0.5f, size.x, width);
    const auto rows = run(pos.y - size.y * 0.5f, size.y, height);
    if (!columns || !rows) {
        return std::nullopt;
    }
    return PixelBox{columns->first, rows->first, columns->second, rows->second};
}

int paintSquare(engine::Texture& texture, CoverMask& mask, engine::Vec2 pos, engine::Vec2 size,
                engine::Color col) {
    const auto box = brushBox(pos, size, std::min(texture.width(), mask.width()),
                              std::min(texture.height(), mask.height()));
    if (!box) {
        return 0;
    }
    texture.fillRect(box->x0, box->y0, box->x1, box->y1, col);
    return mask.markRect(box->x0, box->y0, box->x1, box->y1);
}

int coverPixelCount(int width, int height) {
    const float pixels = static_cast<float>(width) * static_cast<float>(height);
    return truncated(pixels).value_or(std::numeric_limits<int>::max());
}

int percentageOf(int uncoveredPixels, int totalPixels) {
    if (totalPixels <= 0) {
        return 0;
    }
    return saturated(static_cast<std::int64_t>(uncoveredPixels) * 100 / totalPixels);
}
