// The least an SDL2 program in a browser does for one of the game's frames, built with the same
// toolchain and libraries and drawn the same way (WebGL through SDL's GLES2 renderer, a 540 x 960
// logical view on the page's canvas): clear, copy one full-screen picture (its 2x twin on a HiDPI
// screen, as the game does), present; with "?scratch" also one 30 x 30 brush square uploaded and
// drawn. The yardstick of bench/web/measure.mjs.

#include <SDL.h>
#include <emscripten.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int BRUSH = 30;

struct Floor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    SDL_Texture* brushed = nullptr;
    std::vector<Uint32> brush = std::vector<Uint32>(BRUSH * BRUSH, 0xff3050d0u);
    bool scratch = false;
    int step = 0;
};

SDL_Texture* loadPicture(SDL_Renderer* renderer, const char* file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file) == 0) {
        std::fprintf(stderr, "floor: %s: %s\n", file, image.message);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "floor: %s: %s\n", file, image.message);
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                          static_cast<int>(image.width), static_cast<int>(image.height));
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), static_cast<int>(image.width) * 4);
    }
    return texture;
}

void frame(void* arg) {
    Floor& f = *static_cast<Floor*>(arg);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(f.renderer, 0, 0, 0, 255);
    SDL_RenderClear(f.renderer);
    SDL_RenderCopy(f.renderer, f.picture, nullptr, nullptr);
    if (f.scratch) {
        f.step = (f.step + 7) % (128 - BRUSH);
        const SDL_Rect r{f.step, 127 - BRUSH - f.step, BRUSH, BRUSH};
        SDL_UpdateTexture(f.brushed, &r, f.brush.data(), BRUSH * 4);
        const SDL_Rect to{60, 300, 420, 420};
        SDL_RenderCopy(f.renderer, f.brushed, nullptr, &to);
    }
    SDL_RenderPresent(f.renderer);
}

} // namespace

int main(int argc, char** argv) {
    static Floor f;
    f.scratch = argc > 1 && std::strcmp(argv[1], "--scratch") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    f.window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH,
                                HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    f.renderer =
        f.window != nullptr
            ? SDL_CreateRenderer(f.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (f.renderer == nullptr) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(f.renderer, WIDTH, HEIGHT);
    // The picture the game shows on this screen: its 2x twin from 1.5 output pixels a unit on.
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(f.renderer, &sx, &sy);
    f.picture = loadPicture(f.renderer,
                            std::min(sx, sy) >= 1.5f ? "/background@2x.png" : "/background.png");
    f.brushed =
        SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
    if (f.picture == nullptr || f.brushed == nullptr) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(f.brushed, SDL_BLENDMODE_BLEND);
    emscripten_set_main_loop_arg(&frame, &f, 0, 1);
    return 0;
}
