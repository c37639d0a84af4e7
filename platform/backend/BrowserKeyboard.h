#pragma once
// A phone's keyboard in the browser: it types into a text field of the page (web/shell.js), not
// into the canvas, and the page hands what it typed to the game as a keyboard's events.

#include <string_view>

namespace engine::browser {

enum class PageKey { Erase, Enter };

// Text typed on the page, as text input to the game.
void typeFromPage(std::string_view utf8);

// A key of the page's field the game answers: backspace and return.
void pressFromPage(PageKey key);

} // namespace engine::browser
