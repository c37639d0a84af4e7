/*
 * Shows a blocking SDL information box with no parent window, ignoring SDL's result.
 */
#include "platform/device/MessageBox.h"

#include <SDL.h>

namespace engine {

void showMessageBox(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

} // namespace engine
