#pragma once
// Selling one ticket, the same way wherever it is sold: the home screen's buy buttons and PLAY
// AGAIN on a finished ticket. A short balance is refused with a toast; otherwise the banner is
// hidden, the price posted off the frame, the settings record handed to the ticket scene and the
// scene loaded once the posting has landed.

#include "player/Database.h"
#include "player/PostingThread.h"
#include "player/SettingsClass.h"
#include "ticket/TicketKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Script;
} // namespace engine

// The player's words when the store refuses the purchase, before and after the store's reason.
inline constexpr const char* TICKET_NOT_BOUGHT = "The ticket could not be bought";
inline constexpr const char* TICKET_NOT_BOUGHT_AFTERWARDS =
    "Nothing was lost: no points were taken.";

// What sets the two kinds' sales apart.
struct TicketOffer {
    std::int32_t price = 0;
    std::string infoSuffix; // after LOG_INFO_BOUGHT_SCRATCH
    std::string sceneName;
    std::string refusal; // toast when the balance is short
    // What the ticket's code loads besides its scene file: templates ("Prefabs/...") and
    // pictures. All of it must load before the ticket is paid for.
    std::vector<std::string> resources;
    std::string kind; // the kind's key, as the ticket in play records it
};

// The kind's offer at its catalogue price.
TicketOffer ticketOffer(const TicketKind& kind);

// The state of one seller's sales (a home screen, a finished ticket): the thread its postings
// run on, and whether a sale is under way.
struct TicketSeller {
    PostingThread postings;
    // From the tap until the purchase has landed (then the ticket scene loads) or was refused:
    // a second tap meanwhile buys nothing.
    bool selling = false;
};

// Sells one ticket out of `settings` (lowered only once the posting has landed) from the script
// `seller`. Returns whether the sale started. The purchase is posted on `sale`'s thread and the
// script waits for it in a routine, the loading circle turning meanwhile; the ticket scene opens
// once it has landed. A posting the store refuses is logged and told in a toast, with the banner
// put back; a ticket scene that cannot open throws before anything is taken.
bool sellTicket(engine::Script& seller, TicketSeller& sale, const Database& db,
                const std::shared_ptr<SettingsClass>& settings, const TicketOffer& offer);
