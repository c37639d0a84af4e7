#pragma once

#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace assetgen {

inline unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f));
}

// Writes the picture as an 8-bit RGBA PNG; fully transparent pixels are stored as transparent
// black so nothing invisible differs between runs or tools.
inline void savePng(const Image& img, const std::filesystem::path& file) {
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    const std::unique_ptr<SDL_Surface, SurfaceFree> surface(
        SDL_CreateRGBSurfaceWithFormat(0, img.width(), img.height(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw std::runtime_error(std::string("cannot create surface: ") + SDL_GetError());
    }
    auto* bytes = static_cast<unsigned char*>(surface->pixels);
    for (int y = 0; y < img.height(); ++y) {
        unsigned char* row = bytes + y * surface->pitch;
        for (int x = 0; x < img.width(); ++x) {
            const Rgba c = img.at(x, y);
            const unsigned char a = toByte(c.a);
            row[x * 4 + 0] = a == 0 ? 0 : toByte(c.r);
            row[x * 4 + 1] = a == 0 ? 0 : toByte(c.g);
            row[x * 4 + 2] = a == 0 ? 0 : toByte(c.b);
            row[x * 4 + 3] = a;
        }
    }
    std::filesystem::create_directories(file.parent_path());
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
}

} // namespace assetgen
