#include "ticket/ScratchBrush.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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

std::vector<StrokeStamp> strokeStamps(engine::Vec2 from, engine::Vec2 to, engine::Rect bounds,
                                      int width, int height) {
    std::vector<StrokeStamp> stamps;
    if (!(bounds.width > 0.0f && bounds.height > 0.0f) || width <= 0 || height <= 0) {
        return stamps;
    }
    // Clip the segment to the box, kept a hair inside so that rounding leaves every stamp on it.
    const float insetX = bounds.width * 1e-5f;
    const float insetY = bounds.height * 1e-5f;
    const float left = bounds.x + insetX;
    const float right = bounds.x + bounds.width - insetX;
    const float bottom = bounds.y + insetY;
    const float top = bounds.y + bounds.height - insetY;
    const engine::Vec2 d{to.x - from.x, to.y - from.y};
    float t0 = 0.0f;
    float t1 = 1.0f;
    // Keeps the part where p * t <= q (Liang-Barsky).
    const auto keep = [&t0, &t1](float p, float q) {
        if (p == 0.0f) {
            return q >= 0.0f;
        }
        const float r = q / p;
        if (p < 0.0f) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        return t0 <= t1;
    };
    if (!(keep(-d.x, from.x - left) && keep(d.x, right - from.x) && keep(-d.y, from.y - bottom) &&
          keep(d.y, top - from.y))) {
        return stamps;
    }
    const float spanX = d.x * (t1 - t0) / bounds.width * static_cast<float>(width);
    const float spanY = d.y * (t1 - t0) / bounds.height * static_cast<float>(height);
    const float texels = std::hypot(spanX, spanY);
    if (!std::isfinite(texels)) {
        return stamps;
    }
    // A jump across a whole cover needs a few dozen stamps; this only bounds nonsense input.
    constexpr int MOST_STAMPS = 4096;
    const int gaps =
        std::min(MOST_STAMPS, static_cast<int>(std::ceil(texels / (BRUSH_SIZE * 0.5f))));
    stamps.reserve(static_cast<std::size_t>(gaps) + 1);
    for (int k = 0; k <= gaps; ++k) {
        const float t =
            gaps == 0 ? t1 : t0 + (t1 - t0) * static_cast<float>(k) / static_cast<float>(gaps);
        stamps.push_back({{from.x + d.x * t, from.y + d.y * t}, t});
    }
    return stamps;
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
