#pragma once
// SDL's key codes and modifier state as the game's keys.

#include "platform/input/Keys.h"

#include <SDL.h>

#include <optional>

namespace engine {

std::optional<Key> keyFromSdl(SDL_Keycode code);
unsigned modifiersFromSdl(Uint16 mod);

} // namespace engine
