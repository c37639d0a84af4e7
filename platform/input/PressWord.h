#pragma once
// The word our own messages use for pressing a button, suited to the pointer in use: "Tap" on a
// touch screen, "Press" with a mouse or the keyboard.

#include <string>

namespace engine {

class Input;

// "Tap" or "Press"; lower case ("tap", "press") when `capital` is false.
std::string pressWord(const Input& input, bool capital = true);

} // namespace engine
