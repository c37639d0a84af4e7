/*
 * Checks the pixel helpers that turn SDL surfaces into packed RGBA bytes and swap the red and blue
 * channels. Surfaces of several formats are filled with random bytes, and SDL's own conversion
 * serves as the reference. The swap is checked against one word worked out by hand and then by
 * undoing it.
 */
#include "platform/render/SurfacePixels.h"

#include "platform/device/SdlHandles.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// The bytes SDL's own conversion gives, which the game's pictures and labels were made of.
std::vector<std::uint8_t> throughSdl(SDL_Surface* surface) {
    const engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by the pitch, but only width * 4 bytes are taken, which leaves any
        // padding out.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        bytes.insert(bytes.end(), row, row + rgba->w * 4);
    }
    return bytes;
}

TEST(SurfacePixelsTest, EveryFormatGivesTheRgbaBytesSdlConvertsTo) {
    std::mt19937 random(4);
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32,
                                SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGRA32}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        // An odd width, so rows carry padding, and clear pixels that keep a colour.
        const engine::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 37, 11, 32, format));
        ASSERT_NE(surface, nullptr);
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
        auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
        // The padding is filled as well: an RGB24 row has 37 * 3 = 111 bytes in a pitch of 112,
        // and a stray byte copied from there would shift what follows.
        for (int i = 0; i < surface->pitch * surface->h; ++i) {
            bytes[i] = static_cast<std::uint8_t>(random());
        }
        EXPECT_EQ(engine::rgbaPixels(surface.get()), throughSdl(surface.get()));
    }
}

TEST(SurfacePixelsTest, SwappingRedAndBlueTwiceGivesThePixelsBack) {
    const std::vector<std::uint8_t> rgba{1, 2, 3, 4, 250, 0, 7, 255, 9, 8, 7, 0};
    std::vector<std::uint8_t> argb(rgba.size());
    // One row of three pixels, 12 bytes from row to row.
    engine::swapRedAndBlue(rgba.data(), 12, 3, 1, argb.data());
    std::uint32_t first = 0;
    std::memcpy(&first, argb.data(), 4);
    EXPECT_EQ(first, 0x04010203u) << "alpha, red, green, blue from the high byte down";
    std::vector<std::uint8_t> back(rgba.size());
    engine::swapRedAndBlue(argb.data(), 12, 3, 1, back.data());
    EXPECT_EQ(back, rgba);
}

} // namespace
