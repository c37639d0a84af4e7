#pragma once
// A player store that cannot be used, told to the player: a plain message with the reason,
// in a panel under the top of the screen that stays for as long as the scene does. Every scene
// that finds the store unusable shows it the same way; the reason also goes to the log.

#include <string>

class StoreError;

namespace engine {
class Scene;
}

// The reason in the player's words, from what SQLite or the store reported: a damaged file, a
// file that cannot be opened, a folder that cannot be written, a full device, a stored balance
// the game cannot hold, ...
std::string storeErrorReason(const StoreError& error);

// "Your saved points cannot be used: <reason>. Nothing has been changed; ..."
std::string storeErrorMessage(const std::string& reason);

// Logs error and shows storeErrorMessage(storeErrorReason(error)) in the panel "StoreErrorNotice"
// (child "Label") on the scene's "Canvas"; shown again, the panel's text is replaced.
// Returns the reason.
std::string showStoreError(engine::Scene& scene, const StoreError& error);
