#pragma once
// The ticket in play as the store keeps it: what was paid, what the draw decided, where every
// cell lies and how far it has been scratched. A paid ticket that is not yet settled is kept
// until it is, so that an interrupted game resumes with its outcome unchanged.

#include "player/CellPlan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How far one cell has been scratched, by its name.
struct KeptCellState {
    std::string name;
    bool revealed = false; // its cover was taken off whole ("Fire2", a winning cell)
    // Which cover pixels are gone: rows from the top, one bit a pixel, 1 = uncovered.
    std::vector<std::uint8_t> uncovered;

    bool operator==(const KeptCellState&) const = default;
};

struct TicketInPlay {
    std::int64_t id = 0;
    std::string kind; // the kind's key: "million", "halfmillion"
    std::int32_t price = 0;
    std::int64_t purchaseLogId = 0; // the purchase's history row

    // The main draw, once decided, with the six cells laid out to agree with it.
    std::optional<std::int32_t> amountWon;
    std::vector<CellPlan> cells;
    // The bonus draw, once decided, with its cell (kinds with a bonus only).
    std::optional<std::int32_t> amountWonBonus;
    std::optional<CellPlan> bonusCell;

    // As last saved; cells not yet scratched may be missing.
    std::vector<KeptCellState> uncovered;

    bool settled = false;
    std::optional<std::int64_t> winLogId; // the win's history row; none for a loss

    bool mainDecided() const { return amountWon.has_value(); }
    bool bonusDecided() const { return amountWonBonus.has_value(); }

    bool operator==(const TicketInPlay&) const = default;
};
