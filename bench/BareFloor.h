#pragma once
// The least an SDL2 program must do for one of our frames: clear, copy one full-screen picture,
// present; for a ticket also one 30 x 30 brush upload. The yardstick the game's figures are
// divided by, run in the same process and the same run as the game.

#include <SDL.h>

#include <memory>
#include <string>

namespace bench {

class BareFloor {
public:
    // Headless: the software renderer into a surface of the target's format.
    BareFloor(int width, int height, const std::string& picture);
    ~BareFloor();
    BareFloor(const BareFloor&) = delete;
    BareFloor& operator=(const BareFloor&) = delete;

    void frame(bool brushUpload);

private:
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* brushed_ = nullptr;
    std::unique_ptr<Uint32[]> brush_;
    int step_ = 0;
};

} // namespace bench
