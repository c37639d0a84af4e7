#pragma once

#include "Color.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace assetgen {

inline constexpr Rgba CLEAR{0, 0, 0, 0};

// A CPU picture in straight RGBA floats; every drawing helper composites into one of these and
// only the PNG writer turns it into bytes. Art is drawn in design pixels; a picture of density
// 2 stores two pixels for each design pixel across and down (the "@2x" twin for HiDPI screens),
// and the drawing helpers take design coordinates whatever the density.
class Image {
public:
    Image(int width, int height, Rgba fill = CLEAR, int density = 1)
        : width_(width * density), height_(height * density), density_(density),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

    // Stored pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Stored pixels per design pixel.
    int density() const { return density_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgba at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, Rgba c) { pixels_[index(x, y)] = c; }

    // Source-over compositing of c, weighted by coverage; pixels outside are ignored.
    void blend(int x, int y, Rgba c, float coverage = 1.0f) {
        if (!contains(x, y)) {
            return;
        }
        const float sa = clamp01(c.a * coverage);
        if (sa <= 0.0f) {
            return;
        }
        Rgba& d = pixels_[index(x, y)];
        const float outA = sa + d.a * (1.0f - sa);
        const float keep = d.a * (1.0f - sa);
        d.r = (c.r * sa + d.r * keep) / outA;
        d.g = (c.g * sa + d.g * keep) / outA;
        d.b = (c.b * sa + d.b * keep) / outA;
        d.a = outA;
    }

    // Scales the alpha of one pixel, used to cut shapes out of a layer.
    void fadeAlpha(int x, int y, float keep) {
        if (contains(x, y)) {
            pixels_[index(x, y)].a *= clamp01(keep);
        }
    }

    // Draws another picture of the same density on top with its top-left corner at (left, top)
    // in design pixels.
    void draw(const Image& layer, int left, int top, float opacity = 1.0f) {
        for (int y = 0; y < layer.height(); ++y) {
            for (int x = 0; x < layer.width(); ++x) {
                blend(left * density_ + x, top * density_ + y, layer.at(x, y), opacity);
            }
        }
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    int density_;
    std::vector<Rgba> pixels_;
};

// The picture at another size, each new pixel the area-weighted mean of the old pixels it covers
// (colours weighted by alpha, so see-through pixels do not darken the edges). Art is designed on
// one grid and written at the size it is drawn on screen, so the game never scales it.
inline Image resampled(const Image& src, int width, int height) {
    Image out(width, height);
    const float sx = static_cast<float>(src.width()) / static_cast<float>(width);
    const float sy = static_cast<float>(src.height()) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        const float y0 = static_cast<float>(y) * sy;
        const float y1 = y0 + sy;
        for (int x = 0; x < width; ++x) {
            const float x0 = static_cast<float>(x) * sx;
            const float x1 = x0 + sx;
            float r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int v = static_cast<int>(y0); v < src.height() && static_cast<float>(v) < y1;
                 ++v) {
                const float wy =
                    std::min(y1, static_cast<float>(v + 1)) - std::max(y0, static_cast<float>(v));
                for (int u = static_cast<int>(x0); u < src.width() && static_cast<float>(u) < x1;
                     ++u) {
                    const float w = wy * (std::min(x1, static_cast<float>(u + 1)) -
                                          std::max(x0, static_cast<float>(u)));
                    const Rgba c = src.at(u, v);
                    r += c.r * c.a * w;
                    g += c.g * c.a * w;
                    b += c.b * c.a * w;
                    a += c.a * w;
                    area += w;
                }
            }
            if (a > 0.0f) {
                out.set(x, y, Rgba{r / a, g / a, b / a, clamp01(a / area)});
            }
        }
    }
    return out;
}

// The picture laid over an opaque backdrop: the result has no see-through pixel, so the game
// copies it without blending. Used where the backdrop is what the screen shows there anyway.
inline Image flattened(const Image& src, Rgba backdrop) {
    backdrop.a = 1.0f;
    Image out(src.width() / src.density(), src.height() / src.density(), backdrop, src.density());
    out.draw(src, 0, 0);
    return out;
}

} // namespace assetgen
