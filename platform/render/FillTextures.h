#pragma once
// Blended fills drawn as copies of a plain picture of their colour: SDL's software renderer
// blends a filled rectangle pixel by pixel in generic arithmetic, while a copy of an opaque
// picture with one alpha for all of it has a fast path. One picture per colour, at most a strip
// of TILE_ROWS rows that fills are tiled with; a colour not filled in a frame lets it go.

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FillTextures {
public:
    explicit FillTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~FillTextures();
    FillTextures(const FillTextures&) = delete;
    FillTextures& operator=(const FillTextures&) = delete;

    static constexpr int TILE_ROWS = 32;
    static constexpr int TILE_COLUMNS = 1024;

    struct Tile {
        SDL_Texture* texture = nullptr; // null when SDL cannot make one: fill as before
        int width = 0;
        int height = 0;
    };
    // An opaque picture of `rgb` (0xRRGGBB) to tile a `width` x `height` fill with.
    Tile get(std::uint32_t rgb, int width, int height);
    // Frees the pictures of colours not asked for since the last call.
    void endFrame();

private:
    struct Plain {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint32_t, Plain> plains_;
};

} // namespace engine
