// The bare SDL2 program the game is measured against: start, one full-screen picture, present,
// quit. bare_floor [--window] [--ticket] [--frames N] PICTURE. With --window it opens a window
// the way the game does (accelerated with vsync, software as fallback); --ticket adds the one
// 30 x 30 brush upload a frame that a ticket needs, into a 96 x 96 texture of its own.

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/WindowGeometry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// SDL_GetError() holds the latest SDL failure, so this belongs straight after the failing call.
// The 1 it returns becomes the exit code; a usage error gives 2.
int fail(const char* what) {
    std::fprintf(stderr, "bare_floor: %s: %s\n", what, SDL_GetError());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    bool window = false;
    bool ticket = false;
    long frames = 1;
    const char* picture = nullptr;
    // The last argument that matches no option is the picture. A count that is not a number parses
    // as 0, and the run then starts and quits without drawing.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            window = true;
        } else if (std::strcmp(argv[i], "--ticket") == 0) {
            ticket = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            picture = argv[i];
        }
    }
    if (picture == nullptr) {
        std::fprintf(stderr, "usage: bare_floor [--window] [--ticket] [--frames N] PICTURE\n");
        return 2;
    }
    // The software renderer draws into plain memory, so a run without a window starts no video
    // subsystem.
    if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0) {
        return fail("init");
    }
    SDL_Window* w = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* r = nullptr;
    if (window) {
        // The game's window: its size on this display, smoothing, the view's logical size.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
            SDL_GetDisplayBounds(0, &usable);
        }
        engine::PixelRect at{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                             static_cast<int>(SDL_WINDOWPOS_CENTERED), 540, 960};
        // When neither query gave bounds the width is still 0, and the window keeps the centred
        // 540 x 960 default.
        if (usable.w > 0) {
            at = engine::firstWindowRect({usable.x, usable.y, usable.w, usable.h}, 540, 960);
        }
        w = SDL_CreateWindow("floor", at.x, at.y, at.width, at.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (w == nullptr) {
            return fail("window");
        }
        // With vsync the present waits for the display, which paces the frames; the software
        // fallback does not ask for it.
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (r == nullptr) {
            r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        }
        if (r != nullptr) {
            SDL_RenderSetLogicalSize(r, 540, 960);
        }
    } else {
        target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        r = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
    }
    // One check serves both paths: a surface that could not be made also leaves r null.
    if (r == nullptr) {
        return fail("renderer");
    }
    SDL_Surface* loaded = IMG_Load(picture);
    if (loaded == nullptr) {
        return fail("picture");
    }
    SDL_Texture* full = SDL_CreateTextureFromSurface(r, loaded);
    SDL_FreeSurface(loaded);
    SDL_Texture* brushed =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 96, 96);
    if (full == nullptr || brushed == nullptr) {
        return fail("texture");
    }
    auto brush = std::make_unique<Uint32[]>(30 * 30);
    for (long f = 0; f < frames; ++f) {
        // Emptying the queue keeps the window responsive. The events are ignored, so the frame
        // count alone ends the loop.
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, full, nullptr, nullptr);
        if (ticket) {
            // x stays within 0 to 59 and y within 36 to 65, so the 30-pixel square fits in the 96
            // x 96 texture. Frame 61 gives at = 1 and the square at (1, 65).
            const int at = static_cast<int>(f % 60);
            const SDL_Rect square{at, 65 - at / 2, 30, 30};
            SDL_UpdateTexture(brushed, &square, brush.get(), 30 * 4);
            // Centred in the logical screen: 222 + 96 + 222 = 540 and 432 + 96 + 432 = 960.
            const SDL_Rect cover{222, 432, 96, 96};
            SDL_RenderCopy(r, brushed, nullptr, &cover);
        }
        SDL_RenderPresent(r);
    }
    // Textures go before their renderer, and the renderer before the surface or window it draws
    // to.
    SDL_DestroyTexture(brushed);
    SDL_DestroyTexture(full);
    SDL_DestroyRenderer(r);
    if (target != nullptr) {
        SDL_FreeSurface(target);
    }
    if (w != nullptr) {
        SDL_DestroyWindow(w);
    }
    SDL_Quit();
    return 0;
}
