// The home screen's ticket sales, and the way back into a ticket bought earlier.

#include "home/MainGameController.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Advertising.h"
#include "player/CrossSceneClass.h"
#include "player/TicketInPlayStore.h"
#include "ticket/TicketKind.h"
#include "ui/TicketSale.h"
#include "ui/Toast.h"

#include <string>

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
    // One ticket at a time: a paid ticket not yet settled is finished first, whatever the kind.
    if (resumeTicketInPlay()) {
        return;
    }
    // A refused posting is told by the sale; the player stays on the home screen as it was.
    sellTicket(engine(), scene(), store(), settingsScratch, offer);
}

void MainGameController::ResumeTicket() {
    if (!resumeTicketInPlay()) {
        // Settled meanwhile (or never there): nothing to resume, and the button goes.
        updateResumeButton();
    }
}

bool MainGameController::resumeTicketInPlay() {
    const std::optional<std::string> kind = TicketInPlayStore(store()).kindInPlay();
    if (!kind) {
        return false;
    }
    // A kind no one knows is a damaged ticket: a ticket scene tells the player and gives its
    // price back.
    const TicketKindId id = parseTicketKind(*kind).value_or(TicketKindId::Million);
    openTicketScene(std::string(ticketKind(id).sceneName));
    return true;
}

void MainGameController::updateResumeButton() {
    engine::SceneObject* button = scene().findPath("Canvas/ButtonResume");
    if (button == nullptr) {
        engine::Log::warning("The home scene has no \"ButtonResume\"");
        return;
    }
    button->setActive(TicketInPlayStore(store()).kindInPlay().has_value());
}

void MainGameController::openTicketScene(const std::string& sceneName) {
    engine().loader().validate("Scenes/" + sceneName);
    if (engine::Advertising* ads = engine().advertising()) {
        ads->hideBanner();
    }
    // Paid already: the ticket scene shows the balance as it stands.
    CrossSceneClass::settings = settingsScratch;
    engine().scenes().loadScene(sceneName);
}
