/*
 * Compares a stored ticket with what its kind allows and gives back a short description of the
 * first mismatch, or none. keptDrawProblem settles the kind, the main draw and the prize won, then
 * hands over to mainCellsProblem and finally to bonusProblem. That order matters, since
 * mainCellsProblem reads the won amount without testing that it is there. The ticket and the kind
 * are only read.
 */
#include "ticket/KeptDrawCheck.h"

#include "ticket/TicketLayout.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Returns the first row with this amount, or null. The pointer refers to an element of prizeRows,
// so it is good only while those rows stay in place.
const PrizeRow* rowPaying(const TicketKind& kind, int amount) {
    const auto row = std::find_if(kind.prizeRows.begin(), kind.prizeRows.end(),
                                  [&](const PrizeRow& r) { return r.amount == amount; });
    return row == kind.prizeRows.end() ? nullptr : &*row;
}

bool finite(const engine::Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Requires a decided main draw: amountWon is dereferenced here unchecked.
std::optional<std::string> mainCellsProblem(const TicketKind& kind, const TicketInPlay& ticket) {
    if (ticket.cells.size() != static_cast<std::size_t>(kind.totalNumbers)) {
        return std::to_string(ticket.cells.size()) + " cells, not " +
               std::to_string(kind.totalNumbers);
    }
    // With the cell count already equal to totalNumbers, ids that are in range and unique must
    // cover 1 to totalNumbers exactly once. For six cells numbered 1, 2, 3, 4, 5, 5 the second 5
    // fails to insert and the ticket is rejected.
    std::set<int> ids;
    int showingWin = 0;
    for (const CellPlan& cell : ticket.cells) {
        const std::string prefix = "Amount" + std::to_string(cell.id);
        if (cell.id < 1 || cell.id > kind.totalNumbers || !ids.insert(cell.id).second ||
            !cell.name.starts_with(prefix) || cell.name.size() > prefix.size() + 12) {
            // The stored name can have any length, so the message quotes at most 40 characters.
            return "a cell named \"" + cell.name.substr(0, 40) + "\" with id " +
                   std::to_string(cell.id);
        }
        // The null test has to come first, because the picture comparison reads the row.
        const PrizeRow* row = rowPaying(kind, cell.amount);
        if (row == nullptr || cell.pictureResource != pictureResource(kind, row->pictureName) ||
            cell.coverResource != coverResource(kind, cell.id) || !finite(cell.position)) {
            return "cell " + std::to_string(cell.id) + " shows what its kind does not";
        }
        showingWin += cell.amount == *ticket.amountWon ? 1 : 0;
    }
    // A win shows its amount on exactly picsToWin cells, named for it; a loss shows no amount
    // that often.
    if (*ticket.amountWon != 0) {
        if (showingWin != kind.picsToWin) {
            return "a win of " + std::to_string(*ticket.amountWon) + " shown on " +
                   std::to_string(showingWin) + " cells";
        }
        for (const CellPlan& cell : ticket.cells) {
            if (cell.amount == *ticket.amountWon &&
                cell.name != "Amount" + std::to_string(cell.id) + std::to_string(cell.amount)) {
                return "a winning cell named \"" + cell.name.substr(0, 40) + "\"";
            }
        }
        return std::nullopt;
    }
    for (const CellPlan& cell : ticket.cells) {
        // The count includes the cell itself. With picsToWin at 3, amounts 50, 50, 20 pass, while
        // 50, 50, 50 give 3 and are refused.
        const auto same = std::count_if(ticket.cells.begin(), ticket.cells.end(),
                                        [&](const CellPlan& c) { return c.amount == cell.amount; });
        if (same >= kind.picsToWin) {
            return "a loss that shows " + std::to_string(cell.amount) + " " + std::to_string(same) +
                   " times";
        }
    }
    return std::nullopt;
}

std::optional<std::string> bonusProblem(const TicketKind& kind, const TicketInPlay& ticket) {
    // An undecided bonus is acceptable on its own, even for a kind that has one, but a cell
    // without a draw is not.
    if (!ticket.bonusDecided()) {
        return ticket.bonusCell ? std::optional<std::string>("a bonus cell without its draw")
                                : std::nullopt;
    }
    if (!kind.hasBonus) {
        return "a bonus on a kind without one";
    }
    const int bonus = *ticket.amountWonBonus;
    const PrizeRow* row = rowPaying(kind, bonus);
    // Zero is a lost bonus and needs no row. Past this check a nonzero bonus has a row, which the
    // picture lookup below relies on.
    if (bonus != 0 && (row == nullptr || bonus > kind.amountBonusMaximum)) {
        return "a bonus of " + std::to_string(bonus) + ", which its kind's bonus cannot pay";
    }
    if (!ticket.bonusCell) {
        return "a bonus draw without its cell";
    }
    const CellPlan& cell = *ticket.bonusCell;
    const std::string picture =
        bonus != 0 ? pictureResource(kind, row->pictureName) : nothingPictureResource(kind);
    if (cell.name != BONUS_CELL_NAME ||
        cell.id != (bonus != 0 ? BONUS_CELL_ID_WON : BONUS_CELL_ID_LOST) || cell.amount != bonus ||
        cell.pictureResource != picture || cell.coverResource != bonusCoverResource(kind) ||
        !finite(cell.position)) {
        return "a bonus cell that does not show its draw";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> keptDrawProblem(const TicketKind& kind, const TicketInPlay& ticket) {
    if (ticket.kind != kind.key) {
        return "a " + ticket.kind.substr(0, 40) + " ticket, not " + std::string(kind.key);
    }
    if (!ticket.mainDecided()) {
        // Drawn when it resumes; nothing of a draw may be there yet.
        if (!ticket.cells.empty() || ticket.bonusDecided() || ticket.bonusCell) {
            return "cells or a bonus without a main draw";
        }
        return std::nullopt;
    }
    const int won = *ticket.amountWon;
    // Zero means a loss, so it is not looked up in the prize table.
    if (won != 0 && rowPaying(kind, won) == nullptr) {
        return "a win of " + std::to_string(won) + ", which its kind's prize table cannot pay";
    }
    if (auto problem = mainCellsProblem(kind, ticket)) {
        return problem;
    }
    return bonusProblem(kind, ticket);
}
