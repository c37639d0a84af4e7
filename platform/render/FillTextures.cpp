/*
 * Keeps one solid texture per colour, created or enlarged on demand in get and dropped by endFrame
 * once a whole frame passes without a request. The used flag links the two: get sets it, endFrame
 * clears it. The cache owns the textures it returns, and a larger request for the same colour
 * replaces the earlier one.
 */
#include "platform/render/FillTextures.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

FillTextures::~FillTextures() {
    for (auto& [rgb, plain] : plains_) {
        SDL_DestroyTexture(plain.texture);
    }
}

FillTextures::Tile FillTextures::get(std::uint32_t rgb, int width, int height) {
    Plain& plain = plains_[rgb];
    plain.used = true;
    width = std::min(width, TILE_COLUMNS);
    height = std::min(height, TILE_ROWS);
    if (plain.texture != nullptr && plain.width >= width && plain.height >= height) {
        return {plain.texture, plain.width, plain.height};
    }
    // Growing keeps the larger of each side, so a 100 x 32 picture asked for 300 x 10 becomes 300
    // x 32 and serves both.
    const int w = std::max(plain.width, width);
    const int h = std::max(plain.height, height);
    // No alpha channel: the copy's one alpha is the texture's alpha modulation.
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (made == nullptr) {
        return {};
    }
    const std::vector<std::uint32_t> pixels(
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h), rgb);
    if (SDL_UpdateTexture(made, nullptr, pixels.data(), w * 4) != 0) {
        SDL_DestroyTexture(made);
        return {};
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    // The old picture goes only after its replacement is complete, so a failure above leaves it
    // cached.
    SDL_DestroyTexture(plain.texture);
    plain = {made, w, h, true};
    return {made, w, h};
}

void FillTextures::endFrame() {
    for (auto it = plains_.begin(); it != plains_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = plains_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace engine
