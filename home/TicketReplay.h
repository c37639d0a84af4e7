#pragma once
// PLAY AGAIN on a finished ticket: buys another ticket of the same kind through the same sale
// as the home screen's buy buttons, refused with the same toast when the points are short. Sits
// beside the ticket controller on the ticket scene's controller object.

#include "home/TicketSale.h"
#include "platform/core/Script.h"

#include <string>

class TicketReplay : public engine::Script {
public:
    TicketReplay();
    SCENE_TYPE_NAME(TicketReplay)

    // Only once the ticket is settled, and once per scene.
    void PlayAgain();

private:
    // Selling from the tap until the next ticket scene replaces this one, or the store refuses.
    TicketSeller sale;
};
