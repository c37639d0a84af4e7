#pragma once
// Why the store failed, in the player's words, and how a refused write is told: every screen
// that tells of a store failure says the same thing for the same cause.

#include <string>
#include <string_view>

class StoreError;

// The reason from what SQLite or the store reported: a damaged file, a file that cannot be
// opened, a folder that cannot be written, a full device, a stored balance the game cannot
// hold, ...
std::string storeErrorReason(const StoreError& error);

// "<notDone>: <reason>. <afterwards>", for example "The ticket could not be bought: the device
// is full. Nothing was lost: no points were taken."
std::string refusalText(std::string_view notDone, const StoreError& error,
                        std::string_view afterwards);
