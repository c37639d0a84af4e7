/*
 * Translates SDL key codes and modifier bits into the game's own, dropping those the game has no
 * name for.
 */
#include "platform/backend/SdlKeys.h"

namespace engine {

std::optional<Key> keyFromSdl(SDL_Keycode code) {
    // The cast needs Key to number its letters from 0 in alphabetical order: SDLK_c gives 2. SDL's
    // letter codes are the lower-case ones, with Shift held or not.
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(code - SDLK_a);
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    // Both sides must run without gaps: SDLK_F5 gives Key::F1 + 4.
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back button
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    default:
        return std::nullopt;
    }
}

// Each KMOD mask covers the left and the right key, so either sets the flag; other bits, such as
// Caps Lock, are left out.
unsigned modifiersFromSdl(Uint16 mod) {
    unsigned out = MOD_NONE;
    if ((mod & KMOD_SHIFT) != 0) {
        out |= MOD_SHIFT;
    }
    if ((mod & KMOD_CTRL) != 0) {
        out |= MOD_CTRL;
    }
    if ((mod & KMOD_ALT) != 0) {
        out |= MOD_ALT;
    }
    return out;
}

} // namespace engine
