/*
 * Draws one fixed frame over and over with plain SDL calls into a memory surface, so that its cost
 * can be timed. The constructor makes the surface, the renderer and the textures up front, so
 * frame() neither reads a picture file nor creates a texture. frame() then follows the stored
 * description in order: background, dim, pictures, brush, present, work.
 */
#include "BareFloor.h"

#include <SDL_image.h>

#include <stdexcept>

namespace bench {

// A cell's cover on screen, in the ticket's middle.
constexpr SDL_Rect COVER{222, 432, 96, 96};

std::string assetPicture(const std::string& resource) {
    return std::string(SCRATCH_ASSETS_DIR) + "/" + resource + ".png";
}

BareFloor::BareFloor(int width, int height, const std::string& picture)
    : BareFloor(width, height, FloorFrame{picture, {}, std::nullopt, false, {}}) {}

BareFloor::BareFloor(int width, int height, FloorFrame frame)
    : spec_(std::move(frame)), brush_(std::make_unique<Uint32[]>(30 * 30)) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ != nullptr ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    if (renderer_ == nullptr) {
        throw std::runtime_error(std::string("bare floor: ") + SDL_GetError());
    }
    background_ = load(spec_.background);
    // over_ keeps the order of spec_.over, because frame() pairs the two by index to find each
    // picture's place.
    for (const FloorPicture& p : spec_.over) {
        over_.push_back(load(p.file));
        SDL_SetTextureAlphaMod(over_.back(), p.alpha);
    }
    brushed_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 96, 96);
    if (brushed_ == nullptr) {
        throw std::runtime_error(std::string("bare floor: ") + SDL_GetError());
    }
}

SDL_Texture* BareFloor::load(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        throw std::runtime_error("bare floor: " + file + ": " + SDL_GetError());
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, loaded);
    // The texture has its own copy of the pixels, so the surface can go before the result is
    // checked.
    SDL_FreeSurface(loaded);
    if (t == nullptr) {
        throw std::runtime_error(std::string("bare floor: ") + SDL_GetError());
    }
    return t;
}

// Textures belong to the renderer and the renderer draws into target_, so they are released in
// that order.
BareFloor::~BareFloor() {
    SDL_DestroyTexture(brushed_);
    for (SDL_Texture* t : over_) {
        SDL_DestroyTexture(t);
    }
    SDL_DestroyTexture(background_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
}

void BareFloor::frame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, background_, nullptr, nullptr);
    if (spec_.dim) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, spec_.dim->r, spec_.dim->g, spec_.dim->b, spec_.dim->a);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    for (std::size_t i = 0; i < over_.size(); ++i) {
        const SDL_Rect& at = spec_.over[i].at;
        SDL_RenderCopy(renderer_, over_[i], nullptr, at.w > 0 ? &at : nullptr);
    }
    if (spec_.brush) {
        // step_ stays within 0 to 65, so the 30-pixel square ends at 95 at most, inside the 96 x
        // 96 texture. After 63 comes 70 % 66 = 4, which puts the square at (4, 61).
        step_ = (step_ + 7) % 66;
        const SDL_Rect r{step_, 65 - step_, 30, 30};
        SDL_UpdateTexture(brushed_, &r, brush_.get(), 30 * 4);
        SDL_RenderCopy(renderer_, brushed_, nullptr, &COVER);
    }
    SDL_RenderPresent(renderer_);
    if (spec_.work) {
        spec_.work();
    }
}

} // namespace bench
