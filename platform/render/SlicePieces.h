#pragma once
// Where the three pieces of a sliced picture (see Texture::Slices) go on screen: the edges as
// wide as the picture's height scale makes them (at its full size, their own width), the
// middle between them. Drawn at its full size a sliced picture covers exactly the pixels the
// whole picture did; drawn wider or narrower only the middle changes.

#include "platform/render/Texture.h"

#include <SDL_rect.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct SlicePiece {
    SDL_Rect source;      // stored pixels
    SDL_Rect destination; // whole screen units, origin top-left
};

// Left edge, middle, right edge; a piece with no width is not drawn. `dst` is the whole
// picture's rectangle in screen units, `storedWidth` x `storedHeight` its stored pixels.
std::array<SlicePiece, 3> slicePieces(const Texture::Slices& slices, int storedWidth,
                                      int storedHeight, const SDL_Rect& dst);

// What the stored middle holds, looked at once at upload.
struct SlicedMiddle {
    // Every stored middle column is the same: the middle can be drawn as copies of it side by
    // side at its size instead of one stretched copy.
    bool repeats = false;
    // Stored rows [opaqueTop, opaqueBottom) of the middle are opaque: copied without blending.
    // Both are even, so the band falls on whole screen units at a 2x picture too.
    int opaqueTop = 0;
    int opaqueBottom = 0;
};

SlicedMiddle lookAtMiddle(std::span<const std::uint8_t> rgba, int storedWidth, int storedHeight,
                          const Texture::Slices& slices);

} // namespace engine
