#include "platform/render/SlicePieces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

std::array<SlicePiece, 3> slicePieces(const Texture::Slices& slices, int storedWidth,
                                      int storedHeight, const SDL_Rect& dst) {
    // Edges keep their shape: a panel scaled as a whole (growing into view) shrinks them with
    // it, a panel drawn wider at its height keeps them at their size.
    const double perStored = static_cast<double>(dst.h) / std::max(1, storedHeight);
    int left = static_cast<int>(std::lround(slices.left * perStored));
    int right = static_cast<int>(std::lround(slices.right * perStored));
    if (left + right > dst.w) {
        // Narrower than its two edges: they share the width, each in proportion.
        left = static_cast<int>(std::lround(static_cast<double>(dst.w) * slices.left /
                                            std::max(1, slices.left + slices.right)));
        right = dst.w - left;
    }
    const int middleStored = storedWidth - slices.left - slices.right;
    return {{{{0, 0, slices.left, storedHeight}, {dst.x, dst.y, left, dst.h}},
             {{slices.left, 0, middleStored, storedHeight},
              {dst.x + left, dst.y, dst.w - left - right, dst.h}},
             {{storedWidth - slices.right, 0, slices.right, storedHeight},
              {dst.x + dst.w - right, dst.y, right, dst.h}}}};
}

SlicedMiddle lookAtMiddle(std::span<const std::uint8_t> rgba, int storedWidth, int storedHeight,
                          const Texture::Slices& slices) {
    SlicedMiddle m;
    const auto pitch = static_cast<std::size_t>(storedWidth) * 4;
    const int middle = storedWidth - slices.left - slices.right;
    if (middle <= 0 || rgba.size() < pitch * static_cast<std::size_t>(storedHeight)) {
        return m;
    }
    m.repeats = true;
    int firstOpaque = -1;
    int lastOpaque = -1;
    bool gap = false;
    for (int y = 0; y < storedHeight; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * pitch +
                                  static_cast<std::size_t>(slices.left) * 4;
        bool opaque = true;
        for (int x = 0; x < middle; ++x) {
            const std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
            m.repeats = m.repeats && std::memcmp(px, row, 4) == 0;
            opaque = opaque && px[3] == 255;
        }
        if (opaque && !gap) {
            firstOpaque = firstOpaque < 0 ? y : firstOpaque;
            lastOpaque = y;
        } else if (firstOpaque >= 0) {
            gap = gap || !opaque; // only the first run of opaque rows is taken
        }
    }
    if (firstOpaque >= 0) {
        m.opaqueTop = (firstOpaque + 1) / 2 * 2;
        m.opaqueBottom = std::max(m.opaqueTop, (lastOpaque + 1) / 2 * 2);
    }
    return m;
}

} // namespace engine
