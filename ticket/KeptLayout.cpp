/*
 * Copies a cell's plan field by field into its kept form and back, singly or as a list whose order
 * is unchanged.
 */
#include "ticket/KeptLayout.h"

KeptCell keptCell(const CellPlan& plan) {
    // Values are matched by position, so this order must follow KeptCell's; the same holds for
    // CellPlan below.
    return {plan.name,          plan.id,      plan.amount, plan.pictureResource,
            plan.coverResource, plan.position};
}

CellPlan cellPlan(const KeptCell& cell) {
    return {cell.name, cell.id, cell.amount, cell.picture, cell.cover, cell.position};
}

std::vector<KeptCell> keptCells(const std::vector<CellPlan>& plans) {
    std::vector<KeptCell> cells;
    cells.reserve(plans.size());
    for (const CellPlan& plan : plans) {
        cells.push_back(keptCell(plan));
    }
    return cells;
}

std::vector<CellPlan> cellPlans(const std::vector<KeptCell>& cells) {
    std::vector<CellPlan> plans;
    plans.reserve(cells.size());
    for (const KeptCell& cell : cells) {
        plans.push_back(cellPlan(cell));
    }
    return plans;
}
