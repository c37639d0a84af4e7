#pragma once
// Does a screenshot show a given cover picture at a given place? The cover is compared with
// the screen in small squares of mean colour, so the renderer's scaling and smoothing do not
// matter but the cover's emblem and its position do.

#include "support/PngImage.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace apptest {

struct MeanColour {
    double r = 0;
    double g = 0;
    double b = 0;
};

// How far two mean colours lie apart: the largest channel difference.
inline double distance(const MeanColour& a, const MeanColour& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A picture drawn with its centre at a screen point, `pixelsPerTexel` screen pixels a texel.
struct PlacedPicture {
    const enginetest::PngImage* picture = nullptr;
    double centreX = 0; // screen pixels, origin top-left
    double centreY = 0;
    double pixelsPerTexel = 1;
};

// The mean colour of the screen square [x0, x0 + size) x [y0, y0 + size) as the placed picture
// would paint it, or none where the picture is not opaque there (the screen behind shows).
inline std::optional<MeanColour> expectedMean(const PlacedPicture& p, int x0, int y0, int size) {
    MeanColour sum;
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            const double u = p.picture->width() / 2.0 + (x + 0.5 - p.centreX) / p.pixelsPerTexel;
            const double v = p.picture->height() / 2.0 + (y + 0.5 - p.centreY) / p.pixelsPerTexel;
            const enginetest::Rgba c =
                p.picture->at(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
            if (c.a < 255) {
                return std::nullopt;
            }
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
        }
    }
    const double n = static_cast<double>(size) * size;
    return MeanColour{sum.r / n, sum.g / n, sum.b / n};
}

inline MeanColour screenMean(const enginetest::PngImage& shot, int x0, int y0, int size) {
    MeanColour sum;
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            const enginetest::Rgba c = shot.at(x, y);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
        }
    }
    const double n = static_cast<double>(size) * size;
    return {sum.r / n, sum.g / n, sum.b / n};
}

// The worst square's distance between the screenshot and the placed picture over a grid of
// `blocks` x `blocks` squares of `size` pixels around the picture's centre; none when the
// picture is not opaque over that grid.
inline std::optional<double> worstBlockDistance(const enginetest::PngImage& shot,
                                                const PlacedPicture& p, int blocks, int size) {
    const int first = -blocks * size / 2;
    double worst = 0;
    for (int by = 0; by < blocks; ++by) {
        for (int bx = 0; bx < blocks; ++bx) {
            const int x0 = static_cast<int>(std::lround(p.centreX)) + first + bx * size;
            const int y0 = static_cast<int>(std::lround(p.centreY)) + first + by * size;
            const auto expected = expectedMean(p, x0, y0, size);
            if (!expected) {
                return std::nullopt;
            }
            worst = std::max(worst, distance(*expected, screenMean(shot, x0, y0, size)));
        }
    }
    return worst;
}

} // namespace apptest
