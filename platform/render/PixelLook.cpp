#include "platform/render/PixelLook.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The largest rectangle of opaque pixels found by shrinking the whole picture evenly from every
// side; none (zero width) when it would not pay for the extra copies.
SDL_Rect opaqueInside(std::span<const std::uint8_t> rgba, int w, int h) {
    constexpr int WORTH = 96 * 96;
    if (w * h < 2 * WORTH) {
        return {0, 0, 0, 0};
    }
    // The rectangle inset by i holds a see-through pixel exactly when that pixel lies at least
    // i from every edge: the inset wanted is one past the deepest see-through pixel. Rows and
    // columns no deeper than the deepest found so far cannot change it and are not looked at.
    int deepest = 0; // one past the edge ring found see-through so far: i - 1
    bool any = false;
    for (int y = 0; y < h; ++y) {
        const int fromTopOrBottom = std::min(y, h - 1 - y);
        if (any && fromTopOrBottom <= deepest) {
            continue;
        }
        const std::uint8_t* row =
            rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        const int from = any ? deepest + 1 : 0;
        for (int x = from; x < w - from; ++x) {
            if (row[static_cast<std::size_t>(x) * 4 + 3] != 255) {
                const int depth = std::min({x, w - 1 - x, fromTopOrBottom});
                if (!any || depth > deepest) {
                    deepest = depth;
                    any = true;
                }
            }
        }
    }
    const int inset = any ? deepest + 1 : 1;
    if (2 * inset >= std::min(w, h)) {
        return {0, 0, 0, 0};
    }
    const SDL_Rect r{inset, inset, w - 2 * inset, h - 2 * inset};
    return r.w * r.h >= WORTH ? r : SDL_Rect{0, 0, 0, 0};
}

} // namespace

PixelLook lookAtPixels(std::span<const std::uint8_t> rgba, int width, int height,
                       const std::optional<Texture::Slices>& slices, const Texture::Region& r,
                       bool wasOpaque, bool bgra) {
    PixelLook out;
    const int pitch = width * 4;
    // Opaque pictures are copied without blending. A write into an opaque one only needs its
    // own rectangle looked at; anything else is looked at whole.
    const bool whole = r.width == width && r.height == height;
    const Texture::Region look = wasOpaque && !whole ? r : Texture::Region{0, 0, width, height};
    out.opaque = true;
    for (int y = look.y; y < look.y + look.height && out.opaque; ++y) {
        // The alphas of a row ANDed together are 255 only when each is: a loop without a
        // branch, which the compiler runs on whole vectors of pixels.
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * pitch +
                                  static_cast<std::size_t>(look.x) * 4;
        std::uint8_t alphas = 255;
        for (int x = 0; x < look.width; ++x) {
            alphas &= row[static_cast<std::size_t>(x) * 4 + 3];
        }
        out.opaque = alphas == 255;
    }
    // One colour throughout (a dimming veil): a partial write keeps the picture a picture.
    if (whole) {
        bool same = true;
        for (std::size_t i = 4; i < rgba.size() && same; i += 4) {
            same = std::memcmp(rgba.data() + i, rgba.data(), 4) == 0;
        }
        if (same) {
            out.uniform = bgra ? packedRgba(rgba[2], rgba[1], rgba[0], rgba[3])
                               : packedRgba(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
    // A sliced picture's stored pixels are not its shape on screen: its middle is looked at.
    out.inner =
        whole && !out.opaque && !slices ? opaqueInside(rgba, width, height) : SDL_Rect{0, 0, 0, 0};
    if (slices && whole) {
        out.middle = lookAtMiddle(rgba, width, height, *slices);
    }
    return out;
}

} // namespace engine
