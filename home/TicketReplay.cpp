/*
 * Sells another ticket of the finished one's kind by bringing the shared settings record up to
 * date with the store and handing it to sellTicket.
 */
#include "home/TicketReplay.h"

#include "home/TicketSale.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"
#include "ticket/TicketController.h"

#include <memory>
#include <stdexcept>

TicketReplay::TicketReplay() {
    registerHandler("PlayAgain", [this] { PlayAgain(); });
}

void TicketReplay::PlayAgain() {
    const auto* ticket = gameObject().getComponent<TicketController>();
    if (ticket == nullptr) {
        throw std::runtime_error("PLAY AGAIN needs a ticket controller beside it");
    }
    // The balance read below must already include this ticket's win, so nothing is sold while the
    // win is unsaved or still settling.
    if (!ticket->gameFinished || ticket->winUnsaved || ticket->settling || sale.selling) {
        return;
    }
    Database db(engine().device().persistentDataPath(), true);
    // The store holds the balance after this ticket's win; the record the home screen handed
    // over still holds the one before it.
    auto settings = CrossSceneClass::settings != nullptr ? CrossSceneClass::settings
                                                         : std::make_shared<SettingsClass>();
    const SettingsClass stored = db.getSettings();
    settings->amount = stored.amount;
    // A record without a name, such as one just created, takes its name and last login from the
    // store.
    if (!settings->name) {
        settings->name = stored.name;
        settings->lastLogin = stored.lastLogin;
    }
    // db ends with this call; sellTicket copies it for the posting, which outlives it.
    sellTicket(*this, sale, db, settings, ticketOffer(ticket->kind()));
}
