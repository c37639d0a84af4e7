#pragma once
// What one cell of a ticket receives, as the layout chose it: the ticket scene builds the cell
// from it, and the ticket in play keeps it so that a resumed ticket shows the same pictures in
// the same places.

#include "platform/core/Math.h"

#include <string>

struct CellPlan {
    // Object name: "Amount" + cell number + suffix, or "AmountBonus".
    std::string name;
    // The cell's `id`: its number 1 to 6, or 999 / 9 for a bonus cell that won / lost.
    int id = 0;
    // Amount whose picture the cell shows; 0 for a bonus cell that won nothing.
    int amount = 0;
    // Resource path of the picture under the cover (`NumberPic`).
    std::string pictureResource;
    // Resource path of the cover sprite (`Cover`).
    std::string coverResource;
    // World position, z = 0.
    engine::Vec3 position;

    bool operator==(const CellPlan&) const = default;
};
