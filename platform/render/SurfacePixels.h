#pragma once
// Turns an SDL surface of any format into a Texture (RGBA bytes, rows top to bottom).

#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

// Null when the surface cannot be converted; SDL_GetError() says why.
std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface);
// The surface's pixels as RGBA bytes, rows top to bottom; empty when it cannot be converted.
std::vector<std::uint8_t> rgbaPixels(SDL_Surface* surface);

} // namespace engine
