#pragma once
// Which picture goes under which cover: plans for the six main cells of a won or a lost ticket
// and for the bonus cell. A plan is plain data; the ticket controller creates one instance of
// the cell template per entry and hands it the plan's sprites, id, name and position.

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "player/CellPlan.h"
#include "ticket/ScratchLottery.h"
#include "ticket/TicketKind.h"

#include <string>
#include <vector>

// Id of the bonus cell after a bonus win, and after none.
inline constexpr int BONUS_CELL_ID_WON = 999;
inline constexpr int BONUS_CELL_ID_LOST = 9;
inline constexpr std::string_view BONUS_CELL_NAME = "AmountBonus";
// No filler picture appears more often than this, so that only the won picture (on a win) reaches
// picsToWin.
inline constexpr int MAX_FILLER_APPEARANCES = 2;

// How many entries of `amountList` equal `amountTobeChecked`.
int checkHowManeTimesExists(const std::vector<int>& amountList, int amountTobeChecked);

// Cells 1 to totalNumbers of a ticket that won `amountWon`: the won picture in exactly picsToWin
// cells among the first totalNumbers - 1, filler pictures from table positions 1 to 10 elsewhere,
// none of them more than MAX_FILLER_APPEARANCES times. A cell's name ends in its amount.
// Throws std::invalid_argument when `amountWon` is no tier of the table.
std::vector<CellPlan> planMainNumbersWin(const TicketKind& kind, const ScratchLottery& table,
                                         int amountWon, engine::RandomSource& random);

// Cells of a lost ticket: pictures from table positions 1 to 10, none more than
// MAX_FILLER_APPEARANCES times. A cell's name ends in the picture's table position.
std::vector<CellPlan> planMainNumbersNoWin(const TicketKind& kind, const ScratchLottery& table,
                                           engine::RandomSource& random);

// The won layout for a non-zero `amountWon`, the lost one for 0.
std::vector<CellPlan> planMainNumbers(const TicketKind& kind, const ScratchLottery& table,
                                      int amountWon, engine::RandomSource& random);

// The bonus cell: the won tier's picture and id 999, or "numberNothing" and id 9 when
// `amountWonBonus` is 0; the bonus cover either way. Throws std::invalid_argument for a non-zero
// amount that is no tier of the table.
CellPlan planBonusCell(const TicketKind& kind, const ScratchLottery& table, int amountWonBonus);
