#pragma once
// A player store that cannot be used, told to the player: a plain message with the reason,
// in a panel under the top of the screen that stays for as long as the scene does. Every scene
// that finds the store unusable shows it the same way; the reason also goes to the log.

#include "player/StoreErrorReason.h"

#include <string>

class StoreError;

namespace engine {
class Scene;
}

// "Your saved points cannot be used: <reason>. Nothing has been changed; ..."
std::string storeErrorMessage(const std::string& reason);

// Logs error and shows storeErrorMessage(storeErrorReason(error)) in the panel "StoreErrorNotice"
// (child "Label") on the scene's "Canvas"; shown again, the panel's text is replaced.
// Returns the reason.
std::string showStoreError(engine::Scene& scene, const StoreError& error);
