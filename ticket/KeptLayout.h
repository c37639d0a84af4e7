#pragma once
// A cell's plan as the ticket in play keeps it, and back: the store holds what the layout chose,
// so a resumed ticket shows the same pictures in the same places.

#include "player/TicketInPlay.h"
#include "ticket/TicketLayout.h"

#include <vector>

KeptCell keptCell(const CellPlan& plan);
CellPlan cellPlan(const KeptCell& cell);
std::vector<KeptCell> keptCells(const std::vector<CellPlan>& plans);
std::vector<CellPlan> cellPlans(const std::vector<KeptCell>& cells);
