/*
 * Draws frames with plain SDL calls into a surface in memory, as a baseline cost. The constructor
 * makes all surfaces and textures up front, so a frame pays only for drawing and the optional
 * upload.
 */
#include "BareFloor.h"

#include <SDL_image.h>

#include <stdexcept>

namespace bench {

BareFloor::BareFloor(int width, int height, const std::string& picture)
    : brush_(std::make_unique<Uint32[]>(30 * 30)) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ != nullptr ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    if (renderer_ == nullptr || loaded == nullptr) {
        throw std::runtime_error(std::string("bare floor: ") + SDL_GetError());
    }
    picture_ = SDL_CreateTextureFromSurface(renderer_, loaded);
    SDL_FreeSurface(loaded);
    brushed_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
    if (picture_ == nullptr || brushed_ == nullptr) {
        throw std::runtime_error(std::string("bare floor: ") + SDL_GetError());
    }
}

BareFloor::~BareFloor() {
    // Textures belong to the renderer and the renderer draws into the surface, so they go in that
    // order.
    SDL_DestroyTexture(brushed_);
    SDL_DestroyTexture(picture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
}

void BareFloor::frame(bool brushUpload) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    if (brushUpload) {
        // Steps run 0, 7, up to 91, then 0 again: 14 places. The furthest edges are 91 + 30 = 121
        // and 97 + 30 = 127, inside the 128 texture.
        step_ = (step_ + 7) % 98;
        const SDL_Rect r{step_, 97 - step_, 30, 30};
        SDL_UpdateTexture(brushed_, &r, brush_.get(), 30 * 4);
    }
    SDL_RenderPresent(renderer_);
}

} // namespace bench
