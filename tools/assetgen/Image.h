#pragma once

#include "Color.h"

#include <cstddef>
#include <vector>

namespace assetgen {

// A CPU picture in straight RGBA floats; every drawing helper composites into one of these and
// only the PNG writer turns it into bytes.
class Image {
public:
    Image(int width, int height, Rgba fill = Rgba{0, 0, 0, 0})
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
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

    // Draws another picture on top with its top-left corner at (left, top).
    void draw(const Image& layer, int left, int top, float opacity = 1.0f) {
        for (int y = 0; y < layer.height(); ++y) {
            for (int x = 0; x < layer.width(); ++x) {
                blend(left + x, top + y, layer.at(x, y), opacity);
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
    std::vector<Rgba> pixels_;
};

} // namespace assetgen
