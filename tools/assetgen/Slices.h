#pragma once
// A wide UI picture (a panel, a button) is mostly one column repeated between its two edges.
// It is written as its slices: the left edge, a short middle of that column, the right edge,
// with a "Slices" text chunk ("left L right R width W", stored pixels) giving the edges and the
// whole width; the game draws the middle stretched between the edges, the same pixels as the
// whole picture, for a fraction of its decoding and memory.

#include "Image.h"
#include "PngFile.h"

#include "platform/assets/PngSlices.h"

#include <algorithm>
#include <optional>
#include <string>

namespace assetgen {

// Stored middle columns kept, in design pixels: more means fewer copies to draw, fewer less
// memory. 128 keeps a button's middle to a few copies; a panel, tall and drawn at many
// heights, keeps fewer (PANEL_MIDDLE), so its pictures hold little more than their edges.
inline constexpr int SLICED_MIDDLE = 128;
inline constexpr int PANEL_MIDDLE = 16;
// A picture whose repeated run is shorter than this many design pixels is written whole.
inline constexpr int SLICE_AT_LEAST = 32;

// Stored middle columns for a run: at most half of it, so slicing at least halves the run.
inline int slicedMiddle(int runLength, int most = SLICED_MIDDLE) {
    return std::min(most, runLength / 2);
}

// Design columns [from, to) of a picture, where every stored column is the same.
struct RepeatedRun {
    int from = 0;
    int to = 0;
    int length() const { return to - from; }
};

inline bool sameStoredColumns(const Image& img, int a, int b) {
    for (int y = 0; y < img.height(); ++y) {
        if (storedBytes(img.at(a, y)) != storedBytes(img.at(b, y))) {
            return false;
        }
    }
    return true;
}

// The longest run of equal stored columns, as whole design columns.
inline RepeatedRun longestRepeatedRun(const Image& img) {
    RepeatedRun best;
    int start = 0;
    for (int x = 1; x <= img.width(); ++x) {
        if (x < img.width() && sameStoredColumns(img, start, x)) {
            continue;
        }
        const int d = img.density();
        const RepeatedRun run{(start + d - 1) / d, x / d};
        if (run.length() > best.length()) {
            best = run;
        }
        start = x;
    }
    return best;
}

// Where two densities of one picture both repeat.
inline RepeatedRun commonRun(const RepeatedRun& a, const RepeatedRun& b) {
    const RepeatedRun run{std::max(a.from, b.from), std::min(a.to, b.to)};
    return run.length() > 0 ? run : RepeatedRun{};
}

// What is written for a picture sliced at `run`: its stored pixels and its "Slices" text.
struct SlicedPicture {
    Image stored;
    std::string slices;
};

inline SlicedPicture slicedAt(const Image& whole, const RepeatedRun& run,
                              int most = SLICED_MIDDLE) {
    const int d = whole.density();
    const int width = whole.width() / d;
    const int middle = slicedMiddle(run.length(), most);
    const int right = width - run.to;
    Image stored(run.from + middle + right, whole.height() / d, CLEAR, d);
    const int kept = (run.from + middle) * d; // the left edge and the middle, as they are
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            const int from = x < kept ? x : run.to * d + (x - kept);
            stored.set(x, y, whole.at(from, y));
        }
    }
    return {std::move(stored), engine::slicesTextOf({run.from * d, right * d, whole.width()})};
}

} // namespace assetgen
