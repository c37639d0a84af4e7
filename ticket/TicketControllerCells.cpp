/*
 * Turns planned cells into scene objects and carries their scratches to and from the store. A
 * cell's name is the key throughout: it is given at creation, written with the scratches and used
 * to find the cell again on resuming. Saves are handed to a saver that reports failures later, so
 * each save first collects the outcome of earlier ones.
 */
#include "ticket/TicketController.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "ticket/Amount.h"
#include "ticket/TicketSceneParts.h"

#include <optional>
#include <stdexcept>

using ticket_scene::setText;
using ticket_scene::TAG_AMOUNTS;

// TicketController: the cells as laid out, and their scratches kept and restored.

void TicketController::createCells(const std::vector<CellPlan>& plans) {
    for (const CellPlan& plan : plans) {
        createCell(plan);
    }
}

Amount& TicketController::createCell(const CellPlan& plan) {
    engine::Resources& resources = engine().resources();
    // Each cell's sprites are set before its first frame, when it reads them.
    engine::SceneObject& cell = scene().instantiate(AMOUNT_TEMPLATE, plan.position);
    auto* amount = cell.getComponent<Amount>();
    if (amount == nullptr) {
        throw std::runtime_error(std::string(AMOUNT_TEMPLATE) + " has no Amount script");
    }
    amount->Cover = resources.sprite(plan.coverResource);
    amount->NumberPic = resources.sprite(plan.pictureResource);
    amount->id = plan.id;
    // Restoring looks cells up by this name, so it must be the one in the stored plan.
    cell.setName(plan.name);
    return *amount;
}

// The order is that of the tag search, and saveScratchState() compares whole lists, so a changed
// order alone would count as a change.
std::vector<KeptCellState> TicketController::scratchState() const {
    std::vector<KeptCellState> states;
    for (engine::SceneObject* cell : scene().findWithTag(TAG_AMOUNTS)) {
        if (const auto* amount = cell->getComponent<Amount>()) {
            states.push_back({cell->name(), amount->numberUncovered(), amount->uncoveredState()});
        }
    }
    return states;
}

// The cells must exist already. A state without a cell, or one that does not fit, is logged and
// skipped so that the others are still restored.
void TicketController::restoreScratchState(const std::vector<KeptCellState>& states) {
    for (const KeptCellState& state : states) {
        engine::SceneObject* cell = nullptr;
        for (engine::SceneObject* candidate : scene().findWithTag(TAG_AMOUNTS)) {
            if (candidate->name() == state.name) {
                cell = candidate;
            }
        }
        auto* amount = cell != nullptr ? cell->getComponent<Amount>() : nullptr;
        if (amount == nullptr) {
            engine::Log::warning("The kept scratches of \"" + state.name.substr(0, 40) +
                                 "\" belong to no cell of this ticket");
            continue;
        }
        try {
            if (!state.uncovered.empty()) {
                amount->restoreUncoveredState(state.uncovered);
            }
        } catch (const std::invalid_argument& error) {
            // The outcome is kept all the same; only this cell's scratches are gone.
            engine::Log::warning("The kept scratches of \"" + state.name +
                                 "\" do not fit: " + error.what());
        }
        // Applied even when the pixels could not be restored, so a revealed number stays revealed.
        if (state.revealed) {
            amount->uncoverNumber();
        }
    }
}

void TicketController::saveScratchState() {
    // Before secondCoFinished the main cells may not be laid out, and saving then could replace
    // stored scratches with an empty list.
    if (!keptTicket || ticketClosed || !secondCoFinished) {
        return;
    }
    // A failure belongs to an earlier hand-over. Clearing the remembered list makes the comparison
    // below differ, so the scratches are sent again even if the player has not touched the ticket
    // since.
    if (const std::optional<std::string> failure = scratchSaver->takeFailure()) {
        scratchesNotSaved(*failure);
        savedScratchState.clear(); // so the next save writes them again
    }
    std::vector<KeptCellState> states = scratchState();
    if (states == savedScratchState) {
        return;
    }
    // Remembered at hand-over, not once written; the copy must be taken before the list is moved
    // away.
    savedScratchState = states;
    scratchSaver->save(std::move(states));
}

void TicketController::keepScratchState() {
    saveScratchState();
    if (scratchSaver) {
        // Waits for the write, then asks for failures again, since no later save would report one
        // from this last write.
        scratchSaver->flush();
        if (const std::optional<std::string> failure = scratchSaver->takeFailure()) {
            scratchesNotSaved(*failure);
        }
    }
}

void TicketController::scratchesNotSaved(const std::string& failure) {
    engine::Log::error("The ticket's scratches were not saved: " + failure);
    if (scratchFailureTold || sceneEnding) {
        return;
    }
    // Once a scene: the log has every failure, the player needs to hear of it only once.
    scratchFailureTold = true;
    if (engine::SceneObject* notice = scene().find("TextWinNotSaved")) {
        setText(notice, SCRATCHES_NOT_SAVED);
        notice->transform().localScale = {1.0f, 1.0f, 1.0f};
    }
}
