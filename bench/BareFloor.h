#pragma once
// The least an SDL2 program must do for one of our frames, drawn whole every frame: clear, copy
// one full-screen picture, then what the frame measured shows over it (a full-screen dim, more
// pictures, a cross-fade's old look), present; for a ticket also one 30 x 30 brush upload into a
// cell-sized cover, which it then draws. The yardstick the game's figures are divided by, run in
// the same process and the same run as the game.

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// A picture the floor copies over its background each frame, blended at `alpha`.
struct FloorPicture {
    std::string file;
    SDL_Rect at{0, 0, 0, 0}; // top-left origin; an empty one: the whole screen
    Uint8 alpha = 255;
};

struct FloorFrame {
    std::string background;
    std::vector<FloorPicture> over;
    std::optional<SDL_Color> dim; // a full-screen blended fill over the background
    bool brush = false;           // a 30 x 30 upload into a 96 x 96 cover, which is drawn
    // Work of the frame besides drawing (a store write), run after the present.
    std::function<void()> work;
};

class BareFloor {
public:
    // Headless: the software renderer into a surface of the target's format.
    BareFloor(int width, int height, FloorFrame frame);
    // Only a background: the still screen's floor.
    BareFloor(int width, int height, const std::string& picture);
    ~BareFloor();
    BareFloor(const BareFloor&) = delete;
    BareFloor& operator=(const BareFloor&) = delete;

    void frame();

private:
    SDL_Texture* load(const std::string& file);

    FloorFrame spec_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* background_ = nullptr;
    std::vector<SDL_Texture*> over_;
    SDL_Texture* brushed_ = nullptr;
    std::unique_ptr<Uint32[]> brush_;
    int step_ = 0;
};

// The picture files the floors draw, from the game's assets.
std::string assetPicture(const std::string& resource);

} // namespace bench
