/*
 * Turns text and keys handed over by the page into SDL events, queued in order as a keyboard's
 * would be.
 */
#include "platform/backend/BrowserKeyboard.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine::browser {

void typeFromPage(std::string_view utf8) {
    // An SDL text event holds 31 bytes: the text goes in pieces cut between characters.
    while (!utf8.empty()) {
        std::size_t n = std::min<std::size_t>(utf8.size(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        // With a two-byte character at bytes 30 and 31, n steps from 31 back to 30 and that
        // character opens the next piece.
        while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) {
            --n;
        }
        if (n == 0) {
            return; // not UTF-8
        }
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and n is at most 31, so a terminating zero always follows the text.
        std::memcpy(e.text.text, utf8.data(), n);
        SDL_PushEvent(&e);
        utf8.remove_prefix(n);
    }
}

void pressFromPage(PageKey key) {
    const SDL_Keycode sym = key == PageKey::Erase ? SDLK_BACKSPACE : SDLK_RETURN;
    const SDL_Scancode code = key == PageKey::Erase ? SDL_SCANCODE_BACKSPACE : SDL_SCANCODE_RETURN;
    for (const Uint32 type : {Uint32{SDL_KEYDOWN}, Uint32{SDL_KEYUP}}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
}

} // namespace engine::browser
