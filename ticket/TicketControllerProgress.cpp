/*
 * Turns how far each cell has been scratched into progress of the game. Once the draw has
 * finished, refreshProgress reads the cells' percentages, marks the main win and the bonus win the
 * first time each passes its threshold, and calls CheckWin when nothing is left to scratch for.
 * Marking also sets won, which CheckWin reads to choose between a win and a loss, so the two share
 * more than the picture. The hint over the check button runs beside this: updateCheckHint rebuilds
 * its answer from the scene on each call and keeps only the time of the swell.
 */
#include "ticket/TicketController.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/input/PressWord.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ticket/Amount.h"
#include "ticket/ScratchProgress.h"
#include "ticket/TicketLayout.h"
#include "ticket/TicketSceneParts.h"

#include <algorithm>
#include <cmath>

namespace {

// The burst behind a winning cell: the objects' tag and name prefix.
constexpr const char* WIN_GLOW = "WinGlow";
// The hint over CHECK TICKET once every cell is open, and the button's swell meanwhile.
constexpr const char* CHECK_HINT = "TextCheckHint";
constexpr float CHECK_PULSE_PERIOD = 1.2f;  // seconds a swell takes
constexpr float CHECK_PULSE_GROWTH = 0.08f; // share of its size the button grows by

} // namespace

using ticket_scene::playDefaultClip;
using ticket_scene::TAG_AMOUNTS;

// TicketController: the scratch progress, the winning cells marked and the CHECK TICKET hint.

void TicketController::refreshProgress() {
    // The loop below takes one listed cell for each position, and at() throws when the list is
    // shorter, so nothing is read before the draw has finished.
    if (!drawFinished()) {
        return;
    }
    // getPercentageWithName searches this same list, so it has to be filled before the loop
    // starts.
    amountPref = scene().findWithTag(TAG_AMOUNTS);
    // The main cells, and the bonus cell listed after them on a ticket that has one.
    const int positions = totalNumbers + (hasBonus ? 1 : 0);
    // With six main cells and a bonus, p runs from 0 to 6. A main cell's percentage is stored
    // under its place in the tag list, not under a number taken from its name.
    for (int p = 0; p < positions; ++p) {
        const std::string& name = amountPref.at(static_cast<std::size_t>(p))->name();
        if (name.find("Bonus") == std::string::npos) {
            // A main cell listed where the array has no slot ends this frame's check.
            percentageArray.at(static_cast<std::size_t>(p)) = getPercentageWithName(name);
        } else if (hasBonus) {
            percentageBonus = getPercentageWithName("AmountBonus");
        }
    }
    // The flag lets winMain run once, although the cells stay above the threshold on later calls.
    if (checkIfMainScratched(kind_.mainThreshold) && !gameMainFinished) {
        engine::Log::info("-----------------------------------finished");
        gameMainFinished = true;
        winMain();
    }
    // The comparison is strict and the percentage has lost its fraction: with a threshold of 15, a
    // bonus scratched to 15.9 reads as 15 and does not count yet, while 16 does.
    if (hasBonus && percentageBonus > kind_.bonusThreshold && !gameBonusFinished) {
        engine::Log::info("----------------BONUS--------------finished");
        gameBonusFinished = true;
        winBonus();
    }
    // A ticket with no bonus needs only its main cells. CheckWin sets gameFinished, so a win the
    // store refuses is not posted again from here; trying again takes another call of CheckWin.
    if (gameMainFinished && (gameBonusFinished || !hasBonus) && !gameFinished) {
        CheckWin();
    }
}

// Gives 0 when no listed cell has the name or the match carries no Amount. If several cells share
// the name, the last one with an Amount decides. The cast drops the fraction.
int TicketController::getPercentageWithName(const std::string& name) const {
    int result = 0;
    for (engine::SceneObject* cell : amountPref) {
        if (cell->name() == name) {
            if (const auto* amount = cell->getComponent<Amount>()) {
                result = static_cast<int>(amount->percentageAppeared);
            }
        }
    }
    return result;
}

bool TicketController::checkIfMainScratched(int percentage) const {
    return everyCellAbove(percentageArray, percentage);
}

// Skips the first seven characters of the name and compares the rest with the amount as plain
// decimal text: for a win of 500 the rest must be exactly "500". The length test comes first
// because substr throws when it starts past the end. "AmountBonus" leaves "onus", which no number
// equals.
bool TicketController::matchesWonAmount(const engine::SceneObject& cell) const {
    const std::string& name = cell.name();
    return name.size() >= 7 && name.substr(7) == std::to_string(amountWon);
}

// May run twice for one cell, from winMain or winBonus and again from CheckWin. The scale and
// colour are therefore set to fixed values rather than multiplied, and a repeat leaves them
// unchanged.
void TicketController::markWinning(engine::SceneObject& cell, const std::string& belowPath) {
    if (auto* amount = cell.getComponent<Amount>()) {
        amount->uncoverNumber();
    }
    cell.transform().localScale = {0.7f, 0.7f, 0.0f};
    if (engine::SceneObject* below = scene().find(belowPath)) {
        if (auto* sprite = below->getComponent<engine::SpriteRenderer>()) {
            sprite->color = {0.0f, 1.0f, 1.0f, 1.0f};
        }
    }
    showWinGlow(cell);
    playDefaultClip(cell);
}

void TicketController::showWinGlow(const engine::SceneObject& cell) {
    // The cyan mark alone reads as a dimmed cell: a warm burst behind it says it won.
    const std::string name = std::string(WIN_GLOW) + cell.name();
    // A second marking of the same cell finds the burst of the first by its name and adds no
    // other.
    for (const engine::SceneObject* glow : scene().findWithTag(WIN_GLOW)) {
        if (glow->name() == name) {
            return;
        }
    }
    engine::SceneObject& glow = scene().createObject(name);
    glow.setTag(WIN_GLOW);
    const engine::Vec3 at = cell.transform().position();
    glow.transform().setPosition({at.x, at.y, at.z + 0.1f});
    auto& sprite = glow.addComponent<engine::SpriteRenderer>();
    sprite.sprite = engine().resources().sprite(WIN_GLOW_PICTURE);
    // Behind the cell's pictures (0 and up), in front of the ticket's background.
    sprite.sortingOrder = -1;
}

void TicketController::updateCheckHint() {
    engine::SceneObject* check = scene().find("ButtonCheck");
    auto* button = check != nullptr ? check->getComponent<engine::Button>() : nullptr;
    // CheckWin disables the button and sets gameFinished, and either one ends the hint. After a
    // refused win the button works again, but gameFinished still keeps the hint away.
    bool everyCellOpen =
        drawFinished() && !gameFinished && button != nullptr && button->interactable;
    if (everyCellOpen) {
        const auto cells = scene().findWithTag(TAG_AMOUNTS);
        // all_of is true for an empty list, so a scene without cells has to be ruled out
        // separately.
        everyCellOpen = !cells.empty() &&
                        std::all_of(cells.begin(), cells.end(), [](const engine::SceneObject* c) {
                            const auto* amount = c->getComponent<Amount>();
                            return amount != nullptr && amount->numberUncovered();
                        });
    }
    engine::SceneObject* hint = scene().findPath("Canvas/" + std::string(CHECK_HINT));
    if (!everyCellOpen) {
        if (hint != nullptr) {
            scene().destroy(*hint);
        }
        // A positive pulse means this method has swollen the button. Only then is full size
        // written back; otherwise the scale stays as others set it.
        if (check != nullptr && checkPulse > 0.0f) {
            check->transform().localScale = {1.0f, 1.0f, 1.0f};
        }
        checkPulse = 0.0f;
        return;
    }
    if (hint == nullptr) {
        hint = &createCheckHint(*check);
    }
    // A slow swell that draws the eye without hurrying the player.
    checkPulse += time().deltaTime;
    // The cosine starts the swell at rest: the scale is 1.0 at 0 s, 1.08 at 0.6 s and 1.0 again at
    // 1.2 s.
    const float swell = 1.0f + CHECK_PULSE_GROWTH * 0.5f *
                                   (1.0f - std::cos(checkPulse * 6.2831853f / CHECK_PULSE_PERIOD));
    check->transform().localScale = {swell, swell, 1.0f};
}

// The hint becomes a sibling of the button, while updateCheckHint looks for it directly under
// Canvas. The button must therefore sit there too, or the hint would not be found again and
// another would be made.
engine::SceneObject& TicketController::createCheckHint(const engine::SceneObject& check) {
    engine::SceneObject* canvas = check.transform().parent();
    engine::SceneObject& hint = scene().createObject(CHECK_HINT, canvas);
    auto& rect = hint.addComponent<engine::RectTransform>();
    const engine::RectTransform* button = check.rectTransform();
    // Just above the button, as wide as the ticket's frame.
    rect.anchorMin = button->anchorMin;
    rect.anchorMax = button->anchorMax;
    rect.pivot = {0.5f, 0.0f};
    // The hint's pivot is its bottom edge, so this is where it starts. For a button 100 high it
    // lies 114 above the button's own position, which clears the full swell even if the button
    // grows upward from its bottom edge.
    rect.anchoredPosition = {0.0f, button->anchoredPosition.y +
                                       button->sizeDelta.y * (1.0f + CHECK_PULSE_GROWTH) + 6.0f};
    rect.sizeDelta = {440.0f, 32.0f};
    auto& backing = hint.addComponent<engine::Image>();
    backing.color = {0.0f, 0.0f, 0.0f, 0.7f};
    backing.raycastTarget = false;
    engine::SceneObject& label = scene().createObject("Text", &hint);
    auto& labelRect = label.addComponent<engine::RectTransform>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    auto& text = label.addComponent<engine::Text>();
    // The wording is chosen once, when the hint is made, and stays until the hint is destroyed.
    text.text = "Every cell is open: " + engine::pressWord(input(), false) + " CHECK TICKET";
    text.fontSize = 20;
    text.fontStyle = engine::FontStyle::Bold;
    text.color = {1.0f, 0.9f, 0.25f, 1.0f};
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.wrap = false;
    return hint;
}

// The amounts decide won, not the cells that match: with amountWon at 100 it is set at the first
// listed cell, whatever that cell holds. Cells without a match are left unmarked.
void TicketController::markWinningCells(bool main, bool bonus) {
    for (engine::SceneObject* cell : scene().findWithTag(TAG_AMOUNTS)) {
        if (bonus && amountWonBonus >= 1) {
            if (const auto* amount = cell->getComponent<Amount>();
                amount != nullptr && amount->id == BONUS_CELL_ID_WON) {
                markWinning(*cell, "AmountBonus/Below");
            }
            won = true;
        }
        if (main && amountWon >= 1) {
            if (matchesWonAmount(*cell)) {
                markWinning(*cell, cell->name() + "/Below");
            }
            won = true;
        }
    }
}

void TicketController::winMain() {
    markWinningCells(true, false);
}

void TicketController::winBonus() {
    markWinningCells(false, true);
}

void TicketController::revealCovers() {
    // Win or lose, the player gets to see what every cell held.
    for (engine::SceneObject* cell : scene().findWithTag(TAG_AMOUNTS)) {
        if (auto* amount = cell->getComponent<Amount>()) {
            amount->fadeOutCover();
        }
    }
}
