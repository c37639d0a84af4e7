// The home screen's ticket sales.

#include "home/MainGameController.h"
#include "ui/TicketSale.h"
#include "ui/Toast.h"

void MainGameController::PlayMillionLottery() {
    TicketOffer offer = ticketOffer(millionKind());
    offer.price = priceMillionLottery;
    buyTicket(offer);
}

void MainGameController::PlayHalfMillionLottery() {
    TicketOffer offer = ticketOffer(halfMillionKind());
    offer.price = priceHalfMillionLottery;
    buyTicket(offer);
}

void MainGameController::buyTicket(const TicketOffer& offer) {
    if (storeProblem) {
        Toast(scene(), "Tickets cannot be bought now: " + *storeProblem + ".",
              Toast::DURATION_LONG);
        return;
    }
    // A refused posting is told by the sale; the player stays on the home screen as it was.
    sellTicket(engine(), scene(), store(), settingsScratch, offer);
}
