#pragma once
// Turns an SDL surface of any format into a Texture (RGBA bytes, rows top to bottom).

#include "platform/render/Texture.h"

#include <memory>

struct SDL_Surface;

namespace engine {

// Null when the surface cannot be converted; SDL_GetError() says why.
std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface);

} // namespace engine
