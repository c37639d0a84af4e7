#pragma once
// A plain message in a window of the system's own, for what a player started from a desktop
// icon must see although the game itself does not open (no terminal shows them anything).

#include <string>

namespace engine {

// Shows the message and waits until it is closed; does nothing where no display is there.
void showMessageBox(const std::string& title, const std::string& text);

} // namespace engine
