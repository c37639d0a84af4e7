#pragma once
// The home scene's controller: first run and name entry, the welcome bonus and the daily
// reward, the name and balance display, selling tickets, the social network's rewards, the
// advertising consent, the information panel and quitting.

#include "home/TicketSale.h"
#include "platform/core/Script.h"
#include "platform/services/SocialNetworkTypes.h"
#include "player/Database.h"
#include "player/SettingsClass.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SocialOutcome;
enum class TicketKindId;

namespace engine {
class Advertising;
class SocialNetwork;
} // namespace engine

class MainGameController : public engine::Script {
public:
    // The first-run marker in the data folder; only whether it exists matters.
    static constexpr const char* MARKER_FILE = "oxipaparies.qx";
    static constexpr const char* MARKER_CONTENT = "paparies";

    MainGameController();
    SCENE_TYPE_NAME(MainGameController)

    // Creation time: a fresh settings record, the screen width, the social network's start.
    void awake() override;
    // First frame: opens the store, then the welcome panel or the returning player's rewards.
    void start() override;

    // Bound to the welcome panel's confirm button.
    void SaveName();
    void showPanelInfo();
    void hidePanelInfo();
    void Exit();
    // The quit button asks first; Escape on the home screen presses it.
    void showQuitPanel();
    void hideQuitPanel();

    // The settings panel: sound on or off, and the advertising consent, changed as easily as
    // it was given.
    void showSettingsPanel();
    void hideSettingsPanel();
    void ToggleSound();
    void ToggleAdConsent();
    // Keeps the settings panel's captions true to the settings (M changes the sound anywhere).
    void update() override;

    // Bound to the two buy buttons: takes the price, records the purchase and opens the ticket.
    void PlayMillionLottery();
    void PlayHalfMillionLottery();
    // Bound to "ButtonResume", shown while a ticket bought earlier is not yet settled: opens that
    // ticket again. The buy buttons do the same while one is in play, rather than sell another.
    void ResumeTicket();

    // Bound to the consent panel's two buttons: personalised or non-personalised advertising.
    void seeRelevantAds();
    void seeNPAads();

    // Bound to the login/logout, get-points, invite and wall-post buttons.
    void FBLogin();
    void ToggleGetPointsPanel();
    void FBappRequest();
    void FBShareFeed();

    // The home screen's copy of the settings row; its amount is the balance shown and spent.
    std::shared_ptr<SettingsClass> settingsScratch;

    const std::int32_t priceMillionLottery = 25;
    const std::int32_t priceHalfMillionLottery = 30;

    // A ticket's purchase is on its way to the store (its ticket scene opens once it lands).
    bool selling() const { return sale.selling; }

private:
    bool CheckIfFirstTime();
    // Pays today's daily reward once; returns whether the visit told the player of it (paid or
    // refused), false when today's reward was paid already.
    bool payDailyReward(const std::string& today);
    // settingsScratch's balance as the store holds it (after a refused posting).
    void rereadBalance();
    void updateGui();
    void checkIfFBisLoggedIn();
    void loginCallback(const engine::LoginResult& result);
    engine::Routine LogoutCallback();
    void appRequestCallback(const engine::AppRequestResult& result);
    void feedshare(const engine::FeedShareResult& result);
    void payReward(const SocialOutcome& outcome);
    engine::SocialNetwork& socialNetwork();

    engine::ComponentRef<MainGameController> selfRef();
    // A social network callback that reaches this controller only while it exists, under the
    // engine's error guard like any handler.
    template <class Result>
    std::function<void(const Result&)> callback(void (MainGameController::*member)(const Result&),
                                                const char* step) {
        const auto self = selfRef();
        return [self, member, step](const Result& result) {
            if (MainGameController* controller = self.get()) {
                controller->guarded(step, [&] { (controller->*member)(result); });
            }
        };
    }

    void buyTicket(const TicketOffer& offer);
    // The kind of the ticket in play, if one is.
    std::optional<TicketKindId> kindInPlay();
    // Opens the ticket in play, if there is one; returns whether it did.
    bool resumeTicketInPlay();
    // Shows "ButtonResume" exactly while a ticket is in play, and the buy buttons' lines that
    // say what they do meanwhile.
    void updateResumeButton();
    void openTicketScene(const std::string& sceneName);

    // First step of the first frame: the banner once the player has chosen, else the panel.
    void consentStep();
    void chooseAds(bool personalised);
    engine::Advertising& advertising();

    void showSettingCaptions();
    void startSocialNetwork();
    Database& store();
    std::string markerPath() const;

    std::optional<Database> db;
    // Why the store cannot be used, when the start found it so; then nothing touches it.
    std::optional<std::string> storeProblem;
    engine::ObjectRef TextUserName;
    engine::ObjectRef TextPoints;
    engine::ObjectRef welcomePanel;
    engine::ObjectRef PanelInfo;
    engine::ObjectRef GDPRpanel;
    engine::ObjectRef FBloginButtonText;
    engine::ObjectRef GetPointsPanel;
    engine::ObjectRef FBappRequestButton;
    engine::ObjectRef FBfeedShareButton;
    // Says why the greyed invite and wall-post buttons do nothing while no one is logged in.
    engine::ObjectRef FBloginHint;
    // The buy buttons' own lines (price and top prize), by kind, as the scene gave them.
    std::string buyCaptions[2];
    // Last: its end waits for a purchase still on its way.
    TicketSeller sale;
};
