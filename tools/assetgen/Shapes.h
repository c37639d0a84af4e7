#pragma once

#include "Image.h"
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen {

using engine::Vec2;

inline constexpr float PI = std::numbers::pi_v<float>;

inline float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Signed distances in pixels: negative inside, positive outside. Shapes are drawn by sampling
// them at pixel centres, which gives one pixel of anti-aliasing for free.

inline float sdCircle(Vec2 p, Vec2 centre, float radius) {
    return length(p - centre) - radius;
}

inline float sdRing(Vec2 p, Vec2 centre, float radius, float halfThickness) {
    return std::fabs(sdCircle(p, centre, radius)) - halfThickness;
}

// Box given by its centre and half size, corners rounded by radius.
inline float sdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const float qx = std::fabs(p.x - centre.x) - half.x + radius;
    const float qy = std::fabs(p.y - centre.y) - half.y + radius;
    const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Any simple polygon (even-odd inside test).
inline float sdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    const std::size_t n = v.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const float t = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
        const Vec2 b = w - e * t;
        d = std::min(d, dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// Points of an n-pointed star; rotation 0 puts the first point straight up.
inline std::vector<Vec2> starPoints(Vec2 centre, float outer, float inner, int points,
                                    float rotationDegrees = 0.0f) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a =
            (rotationDegrees - 90.0f) * PI / 180.0f + static_cast<float>(i) * PI / points;
        v.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return v;
}

// Pixel bounds a fill has to visit.
struct Bounds {
    int left;
    int top;
    int right;
    int bottom;
};

inline Bounds around(Vec2 centre, float radius) {
    return {static_cast<int>(std::floor(centre.x - radius)) - 2,
            static_cast<int>(std::floor(centre.y - radius)) - 2,
            static_cast<int>(std::ceil(centre.x + radius)) + 2,
            static_cast<int>(std::ceil(centre.y + radius)) + 2};
}

// The whole picture in design pixels.
inline Bounds whole(const Image& img) {
    return {0, 0, img.width() / img.density(), img.height() / img.density()};
}

// The design point at the centre of stored pixel (x, y).
inline Vec2 designPoint(const Image& img, int x, int y) {
    const auto k = static_cast<float>(img.density());
    return {(static_cast<float>(x) + 0.5f) / k, (static_cast<float>(y) + 0.5f) / k};
}

// Composites paint(p) wherever sdf(p) < 0. softness widens the edge into a blur (1 = crisp):
// a crisp edge stays one stored pixel wide at any density, a blur keeps its design width.

template <class Sdf, class Paint>
void fill(Image& img, Bounds b, Sdf sdf, Paint paint, float softness = 1.0f) {
    const int k = img.density();
    const float edge = k == 1 ? softness : 1.0f + (softness - 1.0f) * static_cast<float>(k);
    const int left = std::max(b.left * k, 0);
    const int top = std::max(b.top * k, 0);
    const int right = std::min(b.right * k, img.width());
    const int bottom = std::min(b.bottom * k, img.height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Vec2 p = designPoint(img, x, y);
            const float d = sdf(p) * static_cast<float>(k);
            const float coverage = clamp01(0.5f - d / edge);
            if (coverage > 0.0f) {
                img.blend(x, y, paint(p), coverage);
            }
        }
    }
}

template <class Sdf> void fill(Image& img, Bounds b, Sdf sdf, Rgba colour, float softness = 1.0f) {
    fill(
        img, b, sdf, [colour](Vec2) { return colour; }, softness);
}

// Vertical gradient paint between two rows.
inline auto verticalGradient(float top, float bottom, Rgba from, Rgba to) {
    return [=](Vec2 p) { return mix(from, to, clamp01((p.y - top) / (bottom - top))); };
}

// Radial gradient paint from the centre outwards.
inline auto radialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer) {
    return [=](Vec2 p) { return mix(inner, outer, clamp01(length(p - centre) / radius)); };
}

// Four-pointed sparkle: a thin star with a soft glow around it.
inline void sparkle(Image& img, Vec2 centre, float size, Rgba colour) {
    const auto glowPaint = [=](Vec2 p) {
        const float t = clamp01(1.0f - length(p - centre) / (size * 0.7f));
        return withAlpha(colour, colour.a * t * t * 0.6f);
    };
    fill(
        img, around(centre, size), [=](Vec2 p) { return sdCircle(p, centre, size * 0.7f); },
        glowPaint);
    const auto star = starPoints(centre, size, size * 0.18f, 4);
    fill(
        img, around(centre, size), [&](Vec2 p) { return sdPolygon(p, star); }, colour);
}

} // namespace assetgen
