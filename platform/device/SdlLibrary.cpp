/*
 * Starts SDL's core without any subsystem, and shuts it down only if that start succeeded.
 */
#include "platform/device/SdlLibrary.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <string>

namespace engine {

SdlLibrary::SdlLibrary() : ready_(SDL_Init(0) == 0) {
    if (!ready_) {
        Log::error(std::string("SDL cannot start: ") + SDL_GetError());
    }
}

SdlLibrary::~SdlLibrary() {
    if (ready_) {
        SDL_Quit();
    }
}

} // namespace engine
