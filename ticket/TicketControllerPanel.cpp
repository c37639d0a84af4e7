#include "ticket/TicketController.h"

#include "platform/anim/Animation.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Advertising.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Button.h"
#include "player/CrossSceneClass.h"
#include "player/ShareServer.h"
#include "ticket/TicketSceneParts.h"
#include "ticket/WinSplit.h"

#include <stdexcept>

namespace {

constexpr float RETURN_DELAY = 4.0f;
constexpr int HOME_SCENE = 0;
// The win panel's balance counts up to the new balance over this many seconds.
constexpr float BALANCE_COUNT_SECONDS = 1.0f;

} // namespace

using ticket_scene::setText;

// TicketController: the result panel, the share and the way home.

void TicketController::showPanel() {
    if (engine::Advertising* ads = engine().advertising()) {
        ads->initialize();
        ads->showBanner(engine::BannerPosition::Middle);
    }
    if (engine::SceneObject* panel = scene().find("PanelInfo")) {
        if (auto* animation = panel->getComponent<engine::Animation>()) {
            animation->Play("showPanelInfo", 1.0f);
        }
    }
    setButtonCheckInteractable(false);
}

void TicketController::hidePanel() {
    if (engine::Advertising* ads = engine().advertising()) {
        ads->hideBanner();
    }
    if (engine::SceneObject* panel = scene().find("PanelInfo")) {
        if (auto* animation = panel->getComponent<engine::Animation>()) {
            animation->Play("showPanelInfo", -1.0f);
        }
    }
    setButtonCheckInteractable(true);
}

void TicketController::closePanelWin() {
    if (engine::SceneObject* panel = PanelWin.get()) {
        panel->setActive(false);
    }
    engine().scenes().loadScene(HOME_SCENE);
}

std::string TicketController::scoreShareLink() const {
    return shareServerBaseAddress(engine().device().persistentDataPath()) +
           "/facebook/fizzgrove/shareScore.php?points=" +
           percentEncoded(std::to_string(amountWon + amountWonBonus));
}

void TicketController::shareToFB() {
    engine::SocialNetwork* social = engine().socialNetwork();
    if (social == nullptr) {
        throw std::runtime_error("no social network");
    }
    engine::ShareLinkParams params;
    params.contentUrl = scoreShareLink();
    params.contentTitle = "";
    params.contentDescription = "";
    // The callback may come after the scene is gone; it then has nothing to do.
    auto self = engine::ComponentRef<TicketController>(gameObject().ref(), this);
    social->shareLink(params, [self](const engine::ShareLinkResult&) {
        if (TicketController* controller = self.get()) {
            controller->ShareCallback();
        }
    });
}

void TicketController::goHome() {
    if (settling) {
        // The settlement's posting is on its way: home once it has landed, so that the home
        // screen knows whether the ticket is still in play.
        homeAsked = true;
        return;
    }
    // The ticket's scratches are saved as the scene ends; the home screen offers it again.
    CrossSceneClass::ticketKeptForLater = keptTicket.has_value() && !ticketClosed;
    engine().scenes().loadScene(HOME_SCENE);
}

void TicketController::ShareCallback() {
    engine().scenes().loadScene(HOME_SCENE);
}

engine::Routine TicketController::returnToMain() {
    co_await engine::waitSeconds(RETURN_DELAY);
    // Another ticket bought meanwhile (PLAY AGAIN) is where the player goes.
    if (!engine().scenes().hasPendingLoad()) {
        engine().scenes().loadScene(HOME_SCENE);
    }
}

engine::Routine TicketController::raiseWinPanel(std::int32_t from, std::int32_t to) {
    co_await engine::waitSeconds(WIN_MOMENT);
    // "Congratulations!" has had its moment; it would only peek out above the panel.
    if (engine::SceneObject* text = finishedText.get()) {
        if (auto* animation = text->getComponent<engine::Animation>()) {
            animation->Stop();
        }
        text->transform().localScale = {0.0f, 0.0f, 0.0f};
    }
    if (engine::SceneObject* panel = PanelWin.get()) {
        panel->setActive(true);
    }
    // Found once the panel is up: the panel's lines beside the total.
    if (engine::SceneObject* split = scene().find("TextWinSplit")) {
        setText(split, winSplitText(amountWon, amountWonBonus, hasBonus));
    }
    if (engine::SceneObject* counter = scene().find("TextWinBalance")) {
        startRoutine(countBalance(counter->ref(), from, to), "countBalance");
    }
}

engine::Routine TicketController::countBalance(engine::ObjectRef label, std::int32_t from,
                                               std::int32_t to) {
    float elapsed = 0.0f;
    while (true) {
        engine::SceneObject* shown = label.get();
        if (shown == nullptr) {
            co_return;
        }
        setText(shown, balanceText(countedBalance(from, to, elapsed, BALANCE_COUNT_SECONDS)));
        if (elapsed >= BALANCE_COUNT_SECONDS) {
            co_return;
        }
        co_await engine::nextFrame();
        elapsed += time().deltaTime;
    }
}

void TicketController::checkIfFBisLoggedIn() {
    engine::SceneObject* share = ButtonFBshare.get();
    if (share == nullptr) {
        return;
    }
    if (auto* button = share->getComponent<engine::Button>()) {
        const engine::SocialNetwork* social = engine().socialNetwork();
        button->interactable = social != nullptr && social->isLoggedIn();
    }
}

void TicketController::setLoaderActive(bool active) {
    if (engine::SceneObject* loader = circleLoader.get()) {
        loader->setActive(active);
    }
}

void TicketController::setButtonCheckInteractable(bool interactable) {
    if (engine::SceneObject* check = scene().find("ButtonCheck")) {
        if (auto* button = check->getComponent<engine::Button>()) {
            button->interactable = interactable;
        }
    }
}
