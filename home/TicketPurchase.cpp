// The home screen's ticket sales, and the way back into a ticket bought earlier.

#include "home/MainGameController.h"
#include "home/TicketSale.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/PressWord.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Text.h"
#include "player/CrossSceneClass.h"
#include "player/TicketInPlayStore.h"
#include "ticket/TicketKind.h"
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
    if (sale.selling) {
        return; // the last tap's purchase is on its way
    }
    if (storeProblem) {
        Toast(scene(), "Tickets cannot be bought now: " + *storeProblem + ".",
              Toast::DURATION_LONG);
        return;
    }
    // One ticket at a time: a paid ticket not yet settled is finished first. Its own kind's
    // button opens it again; the other kind's says so rather than open it unasked.
    if (const std::optional<TicketKindId> kept = kindInPlay()) {
        if (ticketKind(*kept).key == offer.kind) {
            openTicketScene(std::string(ticketKind(*kept).sceneName));
        } else {
            Toast(scene(),
                  "Finish your " + std::string(ticketKind(*kept).name) +
                      " ticket first: " + engine::pressWord(input(), false) + " RESUME TICKET.",
                  Toast::DURATION_SHORT);
        }
        return;
    }
    // A refused posting is told by the sale; the player stays on the home screen as it was.
    sellTicket(*this, sale, store(), settingsScratch, offer);
}

void MainGameController::ResumeTicket() {
    if (!resumeTicketInPlay()) {
        // Settled meanwhile (or never there): nothing to resume, and the button goes.
        updateResumeButton();
    }
}

std::optional<TicketKindId> MainGameController::kindInPlay() {
    const std::optional<std::string> kind = TicketInPlayStore(store()).kindInPlay();
    if (!kind) {
        return std::nullopt;
    }
    // A kind no one knows is a damaged ticket: a ticket scene tells the player and gives its
    // price back.
    return parseTicketKind(*kind).value_or(TicketKindId::Million);
}

bool MainGameController::resumeTicketInPlay() {
    const std::optional<TicketKindId> id = kindInPlay();
    if (!id) {
        return false;
    }
    openTicketScene(std::string(ticketKind(*id).sceneName));
    return true;
}

void MainGameController::updateResumeButton() {
    const std::optional<TicketKindId> kept = kindInPlay();
    engine::SceneObject* button = scene().findPath("Canvas/ButtonResume");
    if (button == nullptr) {
        engine::Log::warning("The home scene has no \"ButtonResume\"");
    } else {
        button->setActive(kept.has_value());
    }
    // The buy buttons say what they do while a ticket is in play: the kept kind's opens it
    // again, the other kind's waits until it is finished.
    const struct {
        const char* path;
        TicketKindId id;
    } buyButtons[] = {{"Canvas/ButtonMillion/Price", TicketKindId::Million},
                      {"Canvas/ButtonHalfMillion/Price", TicketKindId::HalfMillion}};
    for (const auto& buy : buyButtons) {
        engine::SceneObject* label = scene().findPath(buy.path);
        auto* text = label != nullptr ? label->getComponent<engine::Text>() : nullptr;
        if (text == nullptr) {
            continue;
        }
        std::string& usual = buyCaptions[static_cast<std::size_t>(buy.id)];
        if (usual.empty()) {
            usual = text->text;
        }
        if (!kept) {
            text->text = usual;
        } else if (*kept == buy.id) {
            text->text = "Ticket in play - " + engine::pressWord(input(), false) + " to resume it";
        } else {
            text->text = "Finish your " + std::string(ticketKind(*kept).name) + " ticket first";
        }
    }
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
