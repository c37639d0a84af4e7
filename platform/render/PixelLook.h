#pragma once
// What the renderer learns from a picture's pixels once they are sent, to draw it cheaply:
// opaque (copied unblended), one colour (drawn as a fill), an opaque inside, a sliced middle.
// Plain reads of the pixels, so a decoding thread can look while it holds them.

#include "platform/render/SlicePieces.h"
#include "platform/render/Texture.h"

#include <SDL_rect.h>

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// RGBA bytes as one word, red highest.
constexpr std::uint32_t packedRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a;
}

struct PixelLook {
    bool opaque = false;                  // every alpha is 255
    std::optional<std::uint32_t> uniform; // every pixel is this colour (packedRgba)
    SDL_Rect inner{0, 0, 0, 0};           // an opaque inside worth copying unblended, or none
    SlicedMiddle middle;                  // a sliced picture's middle
};

// Looks at `pixels` (`width` x `height`, four bytes a pixel, rows top to bottom) after rectangle
// `r` of them changed: a write into a picture that `wasOpaque` looks only at its rectangle,
// anything else at the whole. `bgra`: bytes B, G, R, A rather than R, G, B, A.
PixelLook lookAtPixels(std::span<const std::uint8_t> pixels, int width, int height,
                       const std::optional<Texture::Slices>& slices, const Texture::Region& r,
                       bool wasOpaque, bool bgra);

} // namespace engine
