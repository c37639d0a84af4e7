/*
 * Builds the controller by handing the Half-Million kind to the base class.
 */
#include "ticket/HalfMillionLotteryController.h"

HalfMillionLotteryController::HalfMillionLotteryController()
    : TicketController(halfMillionKind()) {}
