#pragma once

#include "Color.h"
#include "Prng.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace assetgen {

// Smooth value noise over a wrapping lattice, filled once from a fixed seed.
class ValueNoise {
public:
    ValueNoise(std::uint32_t seed, int cells) : cells_(cells) {
        Prng rng(seed);
        values_.resize(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
        for (float& v : values_) {
            v = rng.unit();
        }
    }

    // Noise in 0..1 at a point measured in lattice cells.
    float at(float x, float y) const {
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        const int x0 = wrap(static_cast<int>(fx));
        const int y0 = wrap(static_cast<int>(fy));
        const int x1 = wrap(x0 + 1);
        const int y1 = wrap(y0 + 1);
        const float tx = smoothstep(0.0f, 1.0f, x - fx);
        const float ty = smoothstep(0.0f, 1.0f, y - fy);
        const float top = cell(x0, y0) + (cell(x1, y0) - cell(x0, y0)) * tx;
        const float bottom = cell(x0, y1) + (cell(x1, y1) - cell(x0, y1)) * tx;
        return top + (bottom - top) * ty;
    }

    // Two octaves, for foil that looks hand-pressed rather than blurred.
    float fractal(float x, float y) const {
        return at(x, y) * 0.65f + at(x * 2.3f + 7.1f, y * 2.3f + 3.7f) * 0.35f;
    }

private:
    int wrap(int i) const {
        const int m = i % cells_;
        return m < 0 ? m + cells_ : m;
    }
    float cell(int x, int y) const {
        return values_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cells_) +
                       static_cast<std::size_t>(x)];
    }

    int cells_;
    std::vector<float> values_;
};

} // namespace assetgen
