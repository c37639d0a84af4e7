#include "home/MainGameController.h"

#include "home/HomePostings.h"
#include "home/RequiredParts.h"
#include "home/StoreFailure.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/device/KillPoint.h"
#include "platform/engine/Engine.h"
#include "platform/input/PressWord.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Text.h"
#include "player/CrossSceneClass.h"
#include "player/StoreError.h"
#include "ui/StoreErrorNotice.h"
#include "ui/Toast.h"

#include <stdexcept>

namespace {

const engine::Vec3 SHOWN{1.0f, 1.0f, 1.0f};

} // namespace

MainGameController::MainGameController() {
    bindField("PanelInfo", &PanelInfo);
    bindField("GDPRpanel", &GDPRpanel);
    bindField("FBloginButtonText", &FBloginButtonText);
    bindField("GetPointsPanel", &GetPointsPanel);
    bindField("FBappRequestButton", &FBappRequestButton);
    bindField("FBfeedShareButton", &FBfeedShareButton);
    bindField("FBloginHint", &FBloginHint);
    registerHandler("SaveName", [this] { SaveName(); });
    registerHandler("showPanelInfo", [this] { showPanelInfo(); });
    registerHandler("hidePanelInfo", [this] { hidePanelInfo(); });
    registerHandler("Exit", [this] { Exit(); });
    registerHandler("showQuitPanel", [this] { showQuitPanel(); });
    registerHandler("hideQuitPanel", [this] { hideQuitPanel(); });
    registerHandler("showSettingsPanel", [this] { showSettingsPanel(); });
    registerHandler("hideSettingsPanel", [this] { hideSettingsPanel(); });
    registerHandler("ToggleSound", [this] { ToggleSound(); });
    registerHandler("ToggleAdConsent", [this] { ToggleAdConsent(); });
    registerHandler("PlayMillionLottery", [this] { PlayMillionLottery(); });
    registerHandler("PlayHalfMillionLottery", [this] { PlayHalfMillionLottery(); });
    registerHandler("ResumeTicket", [this] { ResumeTicket(); });
    registerHandler("seeRelevantAds", [this] { seeRelevantAds(); });
    registerHandler("seeNPAads", [this] { seeNPAads(); });
    registerHandler("FBLogin", [this] { FBLogin(); });
    registerHandler("ToggleGetPointsPanel", [this] { ToggleGetPointsPanel(); });
    registerHandler("FBappRequest", [this] { FBappRequest(); });
    registerHandler("FBShareFeed", [this] { FBShareFeed(); });
}

void MainGameController::awake() {
    settingsScratch = std::make_shared<SettingsClass>();
    CrossSceneClass::screenWidtch = engine().device().screenWidth();
    startSocialNetwork();
}

void MainGameController::startSocialNetwork() {
    engine::SocialNetwork* sdk = engine().socialNetwork();
    if (sdk == nullptr) {
        engine::Log::warning("No social network service: the home screen runs without it");
        return;
    }
    if (sdk->isInitialized()) {
        // Back on the home screen within the same run.
        sdk->activateApp();
        checkIfFBisLoggedIn();
        return;
    }
    // The SDK outlives this scene: its callbacks hold the engine and a handle that knows when
    // this controller is gone, never the controller itself.
    engine::Engine* eng = &engine();
    const auto self = selfRef();
    sdk->init(
        [eng, self] {
            engine::SocialNetwork* social = eng->socialNetwork();
            if (social == nullptr || !social->isInitialized()) {
                engine::Log::error("Couldnt Initialize");
                return;
            }
            social->activateApp();
            if (MainGameController* controller = self.get()) {
                controller->guarded("checkIfFBisLoggedIn",
                                    [controller] { controller->checkIfFBisLoggedIn(); });
            }
        },
        [eng](bool isGameShown) { eng->time().timeScale = isGameShown ? 1.0f : 0.0f; });
}

void MainGameController::start() {
    consentStep();
    TextUserName = refTo(scene().find("TextUserName"));
    TextPoints = refTo(scene().find("TextPoints"));
    // A store that cannot be used is told to the player and then left alone: nothing is
    // written into it until it is put right.
    bool firstTime = false;
    try {
        db.emplace(engine().device().persistentDataPath(), true);
        firstTime = CheckIfFirstTime();
        if (!firstTime) {
            settingsScratch = std::make_shared<SettingsClass>(store().getSettings());
        }
    } catch (const StoreError& error) {
        db.reset();
        storeProblem = showStoreError(scene(), error);
        return;
    }

    if (firstTime) {
        welcomePanel = refTo(scene().find("WelcomePanel"));
        requireObject(welcomePanel, "\"WelcomePanel\"").transform().localScale = SHOWN;
        return;
    }
    const std::string today = engine().device().now().date();
    // Before the toasts: they find their place clear of the buttons as they are.
    updateResumeButton();

    const bool rewardTold = settingsScratch->lastLogin != today && payDailyReward(today);
    if (!rewardTold && !CrossSceneClass::alreadyBeenHomeScreen) {
        Toast(scene(), "Welcome back. Enjoy and have fun.", Toast::DURATION_SHORT);
        CrossSceneClass::alreadyBeenHomeScreen = true;
    }
    updateGui();
    if (CrossSceneClass::ticketKeptForLater) {
        CrossSceneClass::ticketKeptForLater = false;
        Toast(scene(),
              "Your ticket is kept for later. " + engine::pressWord(input()) +
                  " RESUME TICKET to finish it.",
              Toast::DURATION_SHORT);
    }
}

bool MainGameController::payDailyReward(const std::string& today) {
    std::int32_t balance = 0;
    try {
        balance = addPoints(settingsScratch->amount, DAILY_REWARD);
    } catch (const std::overflow_error& error) {
        // Refused and said so; the start goes on as on any other day.
        engine::Log::error(std::string("The daily reward was refused: ") + error.what());
        Toast(scene(), DAILY_REWARD_TOO_LARGE, Toast::DURATION_LONG);
        return true;
    }
    const std::string time = engine().device().now().timeOfDay();
    bool paid = false;
    // Memory follows the store only once the posting has landed; a refused reward leaves
    // the stored last login as it was, so the next visit pays it.
    if (!postedOrTold(scene(), "The daily reward", DAILY_REWARD_NOT_SAVED,
                      [&] { paid = postDailyReward(store(), balance, today, time); })) {
        rereadBalance();
        return true;
    }
    if (!paid) {
        // Today's reward is in the history already (the clock went back and forth).
        engine::Log::info("The daily reward of " + today + " was paid already");
        return false;
    }
    settingsScratch->amount = balance;
    settingsScratch->lastLogin = today;
    Toast(scene(), "Welcome back, you have just received 250 QX points, your daily reward.",
          Toast::DURATION_SHORT);
    return true;
}

void MainGameController::rereadBalance() {
    // After a refusal: should something else have changed the stored balance, the screen and the
    // next posting follow the store rather than this visit's old copy.
    try {
        settingsScratch->amount = store().getSettings().amount;
    } catch (const StoreError& error) {
        engine::Log::error(std::string("The balance could not be read again: ") + error.what());
    }
}

bool MainGameController::CheckIfFirstTime() {
    // The store decides: a marker can outlive its store, go missing or fail to be written, and
    // none of that may bring the welcome bonus back or hide it from a new player.
    const bool firstTime = !store().hasSettings();
    engine::Log::info(firstTime ? "True" : "False");
    return firstTime;
}

void MainGameController::SaveName() {
    engine::SceneObject* input = scene().find("InputName");
    const std::string name =
        requireText(refTo(input != nullptr ? input->findChild("Text") : nullptr),
                    "\"InputName/Text\"")
            .text;

    const std::string today = engine().device().now().date();
    const std::string time = engine().device().now().timeOfDay();
    // A refused entry keeps the welcome panel up for another try.
    if (!postedOrTold(scene(), "The name entry", WELCOME_NOT_SAVED,
                      [&] { postWelcomeBonus(store(), name, today, time); })) {
        return;
    }
    // The marker is kept for what else looks for it; the store already says the player is in,
    // so a marker that cannot be written is logged and the entry goes on.
    try {
        engine::Device::writeAllText(markerPath(), MARKER_CONTENT);
        engine::killpoint::afterStoreWrite("first-run marker");
    } catch (const std::exception& e) {
        engine::Log::error(std::string("The first-run marker was not written: ") + e.what());
    }

    if (!welcomePanel) {
        welcomePanel = refTo(scene().find("WelcomePanel"));
    }
    if (engine::SceneObject* panel = welcomePanel.get()) {
        scene().destroy(*panel);
    }
    settingsScratch->amount = WELCOME_BONUS;
    settingsScratch->name = name;
    settingsScratch->lastLogin = today;
    Toast(scene(),
          "Thank you  " + name +
              ". You received 500 QX points. You will get 250 QX points everyday when you play.",
          Toast::DURATION_LONG);
    updateGui();
}

void MainGameController::updateGui() {
    engine::Text& name = requireText(TextUserName, "\"TextUserName\"");
    engine::Text& points = requireText(TextPoints, "\"TextPoints\"");
    name.text = settingsScratch->name.value_or("");
    points.text = std::to_string(settingsScratch->amount);
    TextUserName->transform().localScale = SHOWN;
    TextPoints->transform().localScale = SHOWN;
}

void MainGameController::showPanelInfo() {
    requireObject(PanelInfo, "PanelInfo").setActive(true);
}

void MainGameController::hidePanelInfo() {
    requireObject(PanelInfo, "PanelInfo").setActive(false);
}

void MainGameController::Exit() {
    engine().device().quit();
}

engine::ComponentRef<MainGameController> MainGameController::selfRef() {
    return gameObject().getComponentRef<MainGameController>();
}

Database& MainGameController::store() {
    if (!db) {
        throw StoreError(storeProblem ? "The player store cannot be used: " + *storeProblem
                                      : std::string("The player store is not open"),
                         -1);
    }
    return *db;
}

std::string MainGameController::markerPath() const {
    return engine().device().persistentDataPath() + "/" + MARKER_FILE;
}
