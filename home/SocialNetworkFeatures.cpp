// The home screen's social network features: login state, invitations and wall posts.

#include "home/HomePostings.h"
#include "home/MainGameController.h"
#include "home/RequiredParts.h"
#include "home/SocialOutcome.h"
#include "home/StoreFailure.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/ShareServer.h"
#include "ui/Toast.h"

#include <stdexcept>

namespace {

// LogoutCallback reads the login state once after this wait and does not look again, so a logout
// that takes longer leaves the button at "FB Logout" until the next check.
constexpr float LOGOUT_REFRESH_SECONDS = 3.0f;
const char* const GAME_SHARE_PATH = "/facebook/fizzgrove/shareGame.php";

} // namespace

// Asks the SDK afresh on each call instead of keeping a copy, so it can follow a login, a failed
// login or a logout alike. A part that is not found throws midway, and the parts after it keep
// their old look.
void MainGameController::checkIfFBisLoggedIn() {
    const bool loggedIn = socialNetwork().isLoggedIn();
    requireText(FBloginButtonText, "FBloginButtonText").text = loggedIn ? "FB Logout" : "FB Login";
    requireButton(FBappRequestButton, "FBappRequestButton").interactable = loggedIn;
    requireButton(FBfeedShareButton, "FBfeedShareButton").interactable = loggedIn;
    requireObject(FBloginHint, "FBloginHint").setActive(!loggedIn);
}

void MainGameController::FBLogin() {
    engine::SocialNetwork& sdk = socialNetwork();
    // One button serves both directions, and the SDK's state decides which, not the caption, which
    // may be out of date.
    if (sdk.isLoggedIn()) {
        sdk.logOut();
        // logOut is given no callback here, so a routine refreshes the screen later.
        startRoutine(LogoutCallback(), "LogoutCallback");
        return;
    }
    sdk.logInWithReadPermissions({"public_profile", "email"},
                                 callback(&MainGameController::loginCallback, "loginCallback"));
}

void MainGameController::loginCallback(const engine::LoginResult&) {
    // Whatever became of the attempt, the SDK's state says what to show.
    checkIfFBisLoggedIn();
}

engine::Routine MainGameController::LogoutCallback() {
    co_await engine::waitSeconds(LOGOUT_REFRESH_SECONDS);
    checkIfFBisLoggedIn();
}

void MainGameController::ToggleGetPointsPanel() {
    engine::SceneObject& panel = requireObject(GetPointsPanel, "GetPointsPanel");
    panel.setActive(!panel.activeSelf());
}

void MainGameController::FBappRequest() {
    engine::AppRequestParams params;
    params.message = "scratch for fun and points";
    params.title = "Are you lucky?";
    // The panel closes as soon as the request is handed over; whatever comes of it arrives later
    // in appRequestCallback.
    socialNetwork().appRequest(
        std::move(params), callback(&MainGameController::appRequestCallback, "appRequestCallback"));
    requireObject(GetPointsPanel, "GetPointsPanel").setActive(false);
}

void MainGameController::appRequestCallback(const engine::AppRequestResult& result) {
    SocialOutcome outcome;
    // The reward grows with the number of friends, so working it out can overflow before the
    // balance comes into it. The catch in payReward covers only the sum with the balance.
    try {
        outcome = invitationOutcome(result);
    } catch (const std::overflow_error& error) {
        engine::Log::error(std::string("The reward for your invitation was refused: ") +
                           error.what());
        Toast(scene(),
              "The QX points for your invitation could not be added: your balance "
              "cannot hold them.",
              Toast::DURATION_LONG);
        return;
    }
    payReward(outcome);
}

void MainGameController::FBShareFeed() {
    engine::FeedShareParams params;
    params.link = shareServerBaseAddress(engine().device().persistentDataPath()) + GAME_SHARE_PATH;
    params.linkName = "Fizzgrove - scratch for fun and points";
    params.linkCaption = "1111";
    params.linkDescription = "2222";
    socialNetwork().feedShare(std::move(params),
                              callback(&MainGameController::feedshare, "feedshare"));
    requireObject(GetPointsPanel, "GetPointsPanel").setActive(false);
}

void MainGameController::feedshare(const engine::FeedShareResult& result) {
    payReward(wallPostOutcome(result));
}

// Both reward callbacks end here. The new balance is worked out, stored, and only then copied to
// settingsScratch and the label. With a balance of 100 and three invited friends, the reward is
// 15, postReward receives 115 and 15, and the amount becomes 115.
void MainGameController::payReward(const SocialOutcome& outcome) {
    if (outcome.kind == SocialOutcome::Kind::Ignored) {
        return;
    }
    if (outcome.kind == SocialOutcome::Kind::Rewarded) {
        std::int32_t balance = 0;
        try {
            // The sum stays in a local, so a refusal leaves settingsScratch untouched. A balance
            // of 2147483640 plus 25 would pass 2147483647 and is refused here, before the store is
            // asked.
            balance = addPoints(settingsScratch->amount, outcome.reward);
        } catch (const std::overflow_error& error) {
            engine::Log::error("The reward for " + outcome.rewardedFor +
                               " was refused: " + error.what());
            Toast(scene(), rewardTooLarge(outcome.reward, outcome.rewardedFor),
                  Toast::DURATION_LONG);
            return;
        }
        const std::string date = engine().device().now().date();
        const std::string time = engine().device().now().timeOfDay();
        // The toast and the label tell of points only once they are stored.
        if (!postedOrTold(scene(), "The reward for " + outcome.rewardedFor,
                          rewardNotSaved(outcome.reward, outcome.rewardedFor), [&] {
                              // Capturing by reference works because postedOrTold runs this before
                              // it returns.
                              postReward(store(), balance, outcome.reward, outcome.historyInfo,
                                         date, time);
                          })) {
            // The store may hold another balance than this screen's copy, so the label is set from
            // what was read again.
            rereadBalance();
            requireText(TextPoints, "\"TextPoints\"").text =
                std::to_string(settingsScratch->amount);
            return;
        }
        // Ticket sales compare prices with this amount, so it must not rise before the posting has
        // landed.
        settingsScratch->amount = balance;
    }
    // Cancelled and failed attempts come straight here: they get their toast, and the balance
    // stays as it is.
    Toast(scene(), outcome.toast, Toast::DURATION_SHORT);
    if (outcome.kind == SocialOutcome::Kind::Rewarded) {
        requireText(TextPoints, "\"TextPoints\"").text = std::to_string(settingsScratch->amount);
    }
}

// Throws before the calling handler has changed anything on the screen, so callers need no null
// check.
engine::SocialNetwork& MainGameController::socialNetwork() {
    engine::SocialNetwork* sdk = engine().socialNetwork();
    if (sdk == nullptr) {
        throw std::runtime_error("No social network service is installed");
    }
    return *sdk;
}
