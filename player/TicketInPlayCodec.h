#pragma once
// How the ticket in play's layout and scratch state are written into its row: the cells as a
// small JSON array (read by people too), the scratch state as one compact blob. Bad bytes read
// back are a clear error, never a half-built ticket. For player/ sources only.

#include "player/TicketInPlay.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// [{"name":..,"id":..,"amount":..,"picture":..,"cover":..,"x":..,"y":..,"z":..}, ...]
std::string cellsToJson(const std::vector<CellPlan>& cells);
// Throws std::invalid_argument naming what is wrong.
std::vector<CellPlan> cellsFromJson(std::string_view json);

std::string cellToJson(const CellPlan& cell);
CellPlan cellFromJson(std::string_view json);

// A version byte, then the cells' records: for every cell, name length (2 bytes,
// little-endian), name, revealed (1 byte), mask length (4 bytes, little-endian), mask. Version
// 1 (written before) holds the records as they are; version 2, written now, holds their length
// (4 bytes, little-endian) and then the records deflated (zlib), as a scratched mask is mostly
// runs: a save writes a few hundred bytes, not every cell's whole mask.
std::vector<std::uint8_t> statesToBlob(const std::vector<KeptCellState>& states);
// Reads either version. Throws std::invalid_argument for a blob that is cut short, too long,
// damaged or of another version.
std::vector<KeptCellState> statesFromBlob(std::span<const std::uint8_t> blob);

} // namespace store
