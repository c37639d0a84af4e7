#include "ticket/TicketController.h"

#include "platform/anim/Animation.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/PressWord.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Advertising.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"
#include "player/Points.h"
#include "player/ShareServer.h"
#include "player/StoreError.h"
#include "player/StoreErrorReason.h"
#include "player/TicketPosting.h"
#include "ticket/Amount.h"
#include "ticket/KeptDrawCheck.h"
#include "ticket/OutcomeDraw.h"
#include "ticket/ScratchProgress.h"
#include "ticket/TicketLayout.h"
#include "ticket/WinSplit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* TAG_AMOUNTS = "Amounts";
constexpr float RETURN_DELAY = 4.0f;
constexpr float WINNING_NUMBERS_POLL = 0.5f;
constexpr int HOME_SCENE = 0;
// The win panel's balance counts up to the new balance over this many seconds.
constexpr float BALANCE_COUNT_SECONDS = 1.0f;
// The burst behind a winning cell: the objects' tag and name prefix.
constexpr const char* WIN_GLOW = "WinGlow";
// The hint over CHECK TICKET once every cell is open, and the button's swell meanwhile.
constexpr const char* CHECK_HINT = "TextCheckHint";
constexpr float CHECK_PULSE_PERIOD = 1.2f;  // seconds a swell takes
constexpr float CHECK_PULSE_GROWTH = 0.08f; // share of its size the button grows by

void setText(engine::SceneObject* object, const std::string& text) {
    if (object == nullptr) {
        throw std::runtime_error("a label the ticket scene needs is missing");
    }
    auto* label = object->getComponent<engine::Text>();
    if (label == nullptr) {
        throw std::runtime_error("\"" + object->name() + "\" has no text label");
    }
    label->text = text;
}

void playDefaultClip(engine::SceneObject& object) {
    if (auto* animation = object.getComponent<engine::Animation>()) {
        animation->Play();
    }
}

} // namespace

TicketController::TicketController(const TicketKind& kind) : kind_(kind) {
    // Construction: the kind's configuration and the two empty lists of drawn numbers.
    mainDir = std::string(kind.mainDir);
    totalLotteries = kind.totalLotteries;
    totalNumbers = kind.totalNumbers;
    picsToWin = kind.picsToWin;

    bindField("circleLoader", &circleLoader);
    bindField("PanelWin", &PanelWin);
    bindField("TextGameFinishedWin", &TextGameFinishedWin);
    bindField("finishedText", &finishedText);
    bindField("ButtonFBshare", &ButtonFBshare);
    bindField("audioClipsWon", &audioClipsWon);
    bindField("audioClipsLost", &audioClipsLost);

    registerHandler("CheckWin", [this] { CheckWin(); });
    registerHandler("showPanel", [this] { showPanel(); });
    registerHandler("hidePanel", [this] { hidePanel(); });
    registerHandler("closePanelWin", [this] { closePanelWin(); });
    registerHandler("shareToFB", [this] { shareToFB(); });
    registerHandler("goHome", [this] { goHome(); });
}

void TicketController::InitializeLottery(bool _hasBonus, int _amountBonuxMaximum) {
    lotteryField() = buildLottery(kind_, totalLotteries, _hasBonus, _amountBonuxMaximum);
}

void TicketController::awake() {
    setLoaderActive(true);
    percentageArray.assign(static_cast<std::size_t>(std::max(totalNumbers, 0)), 0);
    configureBonus();
    InitializeLottery(hasBonus, amountBonusMaximum);
    checkIfFBisLoggedIn();
    std::optional<TicketInPlay> ticket;
    try {
        ticket = openTicketInPlay();
        if (ticket) {
            if (const std::optional<std::string> problem = keptDrawProblem(kind_, *ticket)) {
                throw DamagedTicket(ticket->id, *problem);
            }
        }
    } catch (const DamagedTicket& damaged) {
        refundDamaged(damaged);
        return;
    }
    if (ticket && ticket->mainDecided()) {
        resume(*ticket);
        return;
    }
    // A new ticket, or one paid for and interrupted before its draw was decided.
    startRoutine(FindWinningLotteries(), "FindWinningLotteries");
    startRoutine(FindWinningAmount(), "FindWinningAmount");
    if (hasBonus) {
        startBonusDraw();
    }
}

void TicketController::refundDamaged(const DamagedTicket& damaged) {
    engine::Log::error(std::string("The ticket in play cannot be played: ") + damaged.what());
    ticketDamaged = true;
    gameFinished = true; // nothing of it is ever settled here
    setLoaderActive(false);
    std::string message;
    try {
        Database db(engine().device().persistentDataPath(), true);
        const Refund refund = postDamagedTicketRefund(db, startBalance(), damaged.ticket(),
                                                      engine().device().now().date(),
                                                      engine().device().now().timeOfDay());
        CrossSceneClass::settings->amount = refund.newBalance;
        ticketClosed = true;
        message = "This ticket could not be read, so it was closed and its " +
                  std::to_string(refund.points) + " QX points were given back.";
    } catch (const StoreError& error) {
        engine::Log::error(std::string("The refund of the damaged ticket was not saved: ") +
                           error.what());
        message = refusalText("This ticket could not be read, and its refund could not be saved "
                              "yet",
                              error, "Nothing was lost: it is refunded when you open it again.");
    } catch (const std::overflow_error& error) {
        engine::Log::error(std::string("The refund of the damaged ticket was refused: ") +
                           error.what());
        message = "This ticket could not be read, and your balance cannot hold its price "
                  "given back. Nothing was written.";
    } catch (const std::logic_error&) {
        // Another start refunded it first.
        ticketClosed = true;
        message = "This ticket could not be read; it was closed and given back already.";
    }
    if (engine::SceneObject* notice = scene().find("TextWinNotSaved")) {
        setText(notice, message);
        notice->transform().localScale = {1.0f, 1.0f, 1.0f};
    }
    if (engine::SceneObject* textReturn = scene().find("TextReturn")) {
        textReturn->transform().localScale = {1.0f, 1.0f, 1.0f};
    }
    startRoutine(returnToMain(), "returnToMain");
}

void TicketController::drawNotKept(const StoreError& error) {
    engine::Log::error(std::string("The ticket's draw was not saved: ") + error.what());
    setLoaderActive(false);
    if (engine::SceneObject* notice = scene().find("TextWinNotSaved")) {
        setText(notice, refusalText("This ticket's draw could not be saved", error,
                                    "Nothing was lost: tap HOME and the ticket is kept to try "
                                    "again."));
        notice->transform().localScale = {1.0f, 1.0f, 1.0f};
    }
}

void TicketController::startBonusDraw() {
    startRoutine(FindWinningLotteriesBonus(), "FindWinningLotteriesBonus");
    startRoutine(FindWinningAmountBonus(), "FindWinningAmountBonus");
}

void TicketController::start() {
    placeResultLines();
    textPoints = scene().find("TextPoints") != nullptr ? scene().find("TextPoints")->ref()
                                                       : engine::ObjectRef();
    setText(textPoints.get(), std::to_string(startBalance()));
    if (resumed || ticketDamaged) {
        // No intro panel, so no middle banner over the cells either.
        if (engine::Advertising* ads = engine().advertising()) {
            ads->hideBanner();
        }
        setButtonCheckInteractable(resumed);
        return;
    }
    showPanel();
}

std::optional<TicketInPlay> TicketController::openTicketInPlay() {
    Database db(engine().device().persistentDataPath(), true);
    TicketInPlayStore tickets(db);
    std::optional<TicketInPlay> ticket = tickets.inPlay();
    if (!ticket) {
        return std::nullopt;
    }
    if (!parseTicketKind(ticket->kind)) {
        throw DamagedTicket(ticket->id, "a ticket of no kind the game knows");
    }
    if (ticket->kind != kind_.key) {
        engine::Log::warning("The ticket in play is a " + ticket->kind.substr(0, 40) +
                             " ticket; this " + std::string(kind_.key) + " ticket is not kept");
        return std::nullopt;
    }
    keptTicket = ticket->id;
    ticketStore.emplace(tickets);
    scratchSaver = std::make_unique<ScratchStateSaver>(tickets, ticket->id);
    return ticket;
}

void TicketController::resume(const TicketInPlay& ticket) {
    if (ticket.cells.size() != static_cast<std::size_t>(totalNumbers)) {
        throw std::runtime_error("the kept ticket " + std::to_string(ticket.id) + " has " +
                                 std::to_string(ticket.cells.size()) + " cells, not " +
                                 std::to_string(totalNumbers));
    }
    resumed = true;
    amountWon = *ticket.amountWon;
    firstCoFinished = true;
    createCells(ticket.cells);
    secondCoFinished = true;
    std::vector<KeptCellState> mainStates;
    std::vector<KeptCellState> bonusStates;
    for (const KeptCellState& state : ticket.uncovered) {
        (ticket.bonusCell && state.name == ticket.bonusCell->name ? bonusStates : mainStates)
            .push_back(state);
    }
    restoreScratchState(mainStates);
    if (!hasBonus) {
        setLoaderActive(false);
    } else if (ticket.bonusDecided() && ticket.bonusCell) {
        amountWonBonus = *ticket.amountWonBonus;
        createCell(*ticket.bonusCell);
        restoreScratchState(bonusStates);
        thirdCoFinished = true;
        fourthCoFinished = true;
        setLoaderActive(false);
    } else {
        // Interrupted between the two draws: the bonus is drawn now, the main draw stands.
        startBonusDraw();
    }
    savedScratchState = ticket.uncovered;
}

PostingThread& TicketController::postings() {
    if (!postings_) {
        postings_ = std::make_unique<PostingThread>();
    }
    return *postings_;
}

Posting TicketController::keepMainDraw(const std::vector<CellPlan>& plans) {
    if (!keptTicket) {
        return {};
    }
    return postings().post(
        [store = *ticketStore, ticket = *keptTicket, amount = amountWon, cells = plans]() mutable {
            store.keepMainDraw(ticket, amount, cells);
        });
}

Posting TicketController::keepBonusDraw(const CellPlan& plan) {
    if (!keptTicket) {
        return {};
    }
    return postings().post([store = *ticketStore, ticket = *keptTicket, amount = amountWonBonus,
                            cell = plan]() mutable { store.keepBonusDraw(ticket, amount, cell); });
}

bool TicketController::drawKept(const Posting& posting) {
    try {
        posting.outcome();
        return true;
    } catch (const StoreError& error) {
        drawNotKept(error);
        return false;
    }
}

std::int32_t TicketController::startBalance() {
    if (!CrossSceneClass::settings) {
        // Opened without the home screen (a test or --scene): the store holds the balance.
        Database db(engine().device().persistentDataPath(), true);
        CrossSceneClass::settings = std::make_shared<SettingsClass>(db.getSettings());
    }
    return CrossSceneClass::settings->amount;
}

// ---- The draw ----

engine::Routine TicketController::FindWinningLotteries() {
    firstCoFinished = false;
    const ScratchLottery& table = lottery();
    for (const WinAmount& tier : table.GetAmounts()) {
        WinningLotteriesList.push_back(drawLotteryNumber(tier, engine::Random::source()));
        co_await engine::nextFrame();
    }
    firstCoFinished = true;
}

engine::Routine TicketController::FindWinningAmount() {
    while (!firstCoFinished) {
        co_await engine::waitSeconds(WINNING_NUMBERS_POLL);
    }
    secondCoFinished = false;
    const DrawResult result =
        drawWinningAmount(lottery(), WinningLotteriesList, engine::Random::source());
    amountWon = result.amount;
    logWinningAmount(amountWon);
    const std::vector<CellPlan> plans =
        amountWon != 0 ? planMainNumbersWin(kind_, lottery(), amountWon, engine::Random::source())
                       : planMainNumbersNoWin(kind_, lottery(), engine::Random::source());
    // The draw is kept before any cell shows it; the loading circle turns meanwhile.
    Posting kept = keepMainDraw(plans);
    while (!kept.poll()) {
        co_await engine::nextFrame();
    }
    if (!drawKept(kept)) {
        co_return; // told; the ticket waits in play for its next opening
    }
    createCells(plans);
    secondCoFinished = true;
    if (!hasBonus) {
        setLoaderActive(false);
    }
}

engine::Routine TicketController::FindWinningLotteriesBonus() {
    while (!firstCoFinished || !secondCoFinished) {
        co_await engine::nextFrame();
    }
    thirdCoFinished = false;
    for (const WinAmount& tier : lottery().GetAmounts()) {
        if (!takesPartInBonus(tier, amountBonusMaximum)) {
            continue;
        }
        WinningLotteriesBonusList.push_back(drawLotteryNumber(tier, engine::Random::source()));
        co_await engine::nextFrame();
    }
    thirdCoFinished = true;
}

engine::Routine TicketController::FindWinningAmountBonus() {
    while (!thirdCoFinished || !firstCoFinished || !secondCoFinished) {
        co_await engine::nextFrame();
    }
    fourthCoFinished = false;
    const DrawResult result = drawWinningAmountBonus(
        lottery(), amountBonusMaximum, WinningLotteriesBonusList, engine::Random::source());
    amountWonBonus = result.amount;
    logWinningAmountBonus(amountWonBonus);
    const CellPlan bonusPlan = planBonusCell(kind_, lottery(), amountWonBonus);
    Posting kept = keepBonusDraw(bonusPlan);
    while (!kept.poll()) {
        co_await engine::nextFrame();
    }
    if (!drawKept(kept)) {
        co_return;
    }
    createCell(bonusPlan);
    fourthCoFinished = true;
    setLoaderActive(false);
}

// ---- The layout ----

void TicketController::createCells(const std::vector<CellPlan>& plans) {
    for (const CellPlan& plan : plans) {
        createCell(plan);
    }
}

Amount& TicketController::createCell(const CellPlan& plan) {
    engine::Resources& resources = engine().resources();
    // Each cell's sprites are set before its first frame, when it reads them.
    engine::SceneObject& cell = scene().instantiate(AMOUNT_TEMPLATE, plan.position);
    auto* amount = cell.getComponent<Amount>();
    if (amount == nullptr) {
        throw std::runtime_error(std::string(AMOUNT_TEMPLATE) + " has no Amount script");
    }
    amount->Cover = resources.sprite(plan.coverResource);
    amount->NumberPic = resources.sprite(plan.pictureResource);
    amount->id = plan.id;
    cell.setName(plan.name);
    return *amount;
}

std::vector<KeptCellState> TicketController::scratchState() const {
    std::vector<KeptCellState> states;
    for (engine::SceneObject* cell : scene().findWithTag(TAG_AMOUNTS)) {
        if (const auto* amount = cell->getComponent<Amount>()) {
            states.push_back({cell->name(), amount->numberUncovered(), amount->uncoveredState()});
        }
    }
    return states;
}

void TicketController::restoreScratchState(const std::vector<KeptCellState>& states) {
    for (const KeptCellState& state : states) {
        engine::SceneObject* cell = nullptr;
        for (engine::SceneObject* candidate : scene().findWithTag(TAG_AMOUNTS)) {
            if (candidate->name() == state.name) {
                cell = candidate;
            }
        }
        auto* amount = cell != nullptr ? cell->getComponent<Amount>() : nullptr;
        if (amount == nullptr) {
            engine::Log::warning("The kept scratches of \"" + state.name.substr(0, 40) +
                                 "\" belong to no cell of this ticket");
            continue;
        }
        try {
            if (!state.uncovered.empty()) {
                amount->restoreUncoveredState(state.uncovered);
            }
        } catch (const std::invalid_argument& error) {
            // The outcome is kept all the same; only this cell's scratches are gone.
            engine::Log::warning("The kept scratches of \"" + state.name +
                                 "\" do not fit: " + error.what());
        }
        if (state.revealed) {
            amount->uncoverNumber();
        }
    }
}

void TicketController::saveScratchState() {
    if (!keptTicket || ticketClosed || !secondCoFinished) {
        return;
    }
    if (const std::optional<std::string> failure = scratchSaver->takeFailure()) {
        scratchesNotSaved(*failure);
        savedScratchState.clear(); // so the next save writes them again
    }
    std::vector<KeptCellState> states = scratchState();
    if (states == savedScratchState) {
        return;
    }
    savedScratchState = states;
    scratchSaver->save(std::move(states));
}

void TicketController::keepScratchState() {
    saveScratchState();
    if (scratchSaver) {
        scratchSaver->flush();
        if (const std::optional<std::string> failure = scratchSaver->takeFailure()) {
            scratchesNotSaved(*failure);
        }
    }
}

void TicketController::scratchesNotSaved(const std::string& failure) {
    engine::Log::error("The ticket's scratches were not saved: " + failure);
    if (scratchFailureTold || sceneEnding) {
        return;
    }
    // Once a scene: the log has every failure, the player needs to hear of it only once.
    scratchFailureTold = true;
    if (engine::SceneObject* notice = scene().find("TextWinNotSaved")) {
        setText(notice, SCRATCHES_NOT_SAVED);
        notice->transform().localScale = {1.0f, 1.0f, 1.0f};
    }
}

// ---- Scratch progress and settlement ----

void TicketController::update() {
    sinceScratchSave += time().unscaledDeltaTime;
    if (sinceScratchSave >= SCRATCH_SAVE_INTERVAL) {
        sinceScratchSave = 0.0f;
        saveScratchState();
    }
    refreshProgress();
    updateCheckHint();
}

void TicketController::onDestroy() {
    sceneEnding = true; // nothing left to tell the player on
    keepScratchState();
}

void TicketController::refreshProgress() {
    if (!drawFinished()) {
        return;
    }
    amountPref = scene().findWithTag(TAG_AMOUNTS);
    // The main cells, and the bonus cell listed after them on a ticket that has one.
    const int positions = totalNumbers + (hasBonus ? 1 : 0);
    for (int p = 0; p < positions; ++p) {
        const std::string& name = amountPref.at(static_cast<std::size_t>(p))->name();
        if (name.find("Bonus") == std::string::npos) {
            // A main cell listed where the array has no slot ends this frame's check.
            percentageArray.at(static_cast<std::size_t>(p)) = getPercentageWithName(name);
        } else if (hasBonus) {
            percentageBonus = getPercentageWithName("AmountBonus");
        }
    }
    if (checkIfMainScratched(kind_.mainThreshold) && !gameMainFinished) {
        engine::Log::info("-----------------------------------finished");
        gameMainFinished = true;
        winMain();
    }
    if (hasBonus && percentageBonus > kind_.bonusThreshold && !gameBonusFinished) {
        engine::Log::info("----------------BONUS--------------finished");
        gameBonusFinished = true;
        winBonus();
    }
    if (gameMainFinished && (gameBonusFinished || !hasBonus) && !gameFinished) {
        CheckWin();
    }
}

int TicketController::getPercentageWithName(const std::string& name) const {
    int result = 0;
    for (engine::SceneObject* cell : amountPref) {
        if (cell->name() == name) {
            if (const auto* amount = cell->getComponent<Amount>()) {
                result = static_cast<int>(amount->percentageAppeared);
            }
        }
    }
    return result;
}

bool TicketController::checkIfMainScratched(int percentage) const {
    return everyCellAbove(percentageArray, percentage);
}

bool TicketController::matchesWonAmount(const engine::SceneObject& cell) const {
    const std::string& name = cell.name();
    return name.size() >= 7 && name.substr(7) == std::to_string(amountWon);
}

void TicketController::markWinning(engine::SceneObject& cell, const std::string& belowPath) {
    if (auto* amount = cell.getComponent<Amount>()) {
        amount->uncoverNumber();
    }
    cell.transform().localScale = {0.7f, 0.7f, 0.0f};
    if (engine::SceneObject* below = scene().find(belowPath)) {
        if (auto* sprite = below->getComponent<engine::SpriteRenderer>()) {
            sprite->color = {0.0f, 1.0f, 1.0f, 1.0f};
        }
    }
    showWinGlow(cell);
    playDefaultClip(cell);
}

void TicketController::showWinGlow(const engine::SceneObject& cell) {
    // The cyan mark alone reads as a dimmed cell: a warm burst behind it says it won.
    const std::string name = std::string(WIN_GLOW) + cell.name();
    for (const engine::SceneObject* glow : scene().findWithTag(WIN_GLOW)) {
        if (glow->name() == name) {
            return;
        }
    }
    engine::SceneObject& glow = scene().createObject(name);
    glow.setTag(WIN_GLOW);
    const engine::Vec3 at = cell.transform().position();
    glow.transform().setPosition({at.x, at.y, at.z + 0.1f});
    auto& sprite = glow.addComponent<engine::SpriteRenderer>();
    sprite.sprite = engine().resources().sprite(WIN_GLOW_PICTURE);
    // Behind the cell's pictures (0 and up), in front of the ticket's background.
    sprite.sortingOrder = -1;
}

void TicketController::updateCheckHint() {
    engine::SceneObject* check = scene().find("ButtonCheck");
    auto* button = check != nullptr ? check->getComponent<engine::Button>() : nullptr;
    bool everyCellOpen =
        drawFinished() && !gameFinished && button != nullptr && button->interactable;
    if (everyCellOpen) {
        const auto cells = scene().findWithTag(TAG_AMOUNTS);
        everyCellOpen = !cells.empty() &&
                        std::all_of(cells.begin(), cells.end(), [](const engine::SceneObject* c) {
                            const auto* amount = c->getComponent<Amount>();
                            return amount != nullptr && amount->numberUncovered();
                        });
    }
    engine::SceneObject* hint = scene().findPath("Canvas/" + std::string(CHECK_HINT));
    if (!everyCellOpen) {
        if (hint != nullptr) {
            scene().destroy(*hint);
        }
        if (check != nullptr && checkPulse > 0.0f) {
            check->transform().localScale = {1.0f, 1.0f, 1.0f};
        }
        checkPulse = 0.0f;
        return;
    }
    if (hint == nullptr) {
        hint = &createCheckHint(*check);
    }
    // A slow swell that draws the eye without hurrying the player.
    checkPulse += time().deltaTime;
    const float swell = 1.0f + CHECK_PULSE_GROWTH * 0.5f *
                                   (1.0f - std::cos(checkPulse * 6.2831853f / CHECK_PULSE_PERIOD));
    check->transform().localScale = {swell, swell, 1.0f};
}

engine::SceneObject& TicketController::createCheckHint(const engine::SceneObject& check) {
    engine::SceneObject* canvas = check.transform().parent();
    engine::SceneObject& hint = scene().createObject(CHECK_HINT, canvas);
    auto& rect = hint.addComponent<engine::RectTransform>();
    const engine::RectTransform* button = check.rectTransform();
    // Just above the button, as wide as the ticket's frame.
    rect.anchorMin = button->anchorMin;
    rect.anchorMax = button->anchorMax;
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, button->anchoredPosition.y +
                                       button->sizeDelta.y * (1.0f + CHECK_PULSE_GROWTH) + 6.0f};
    rect.sizeDelta = {440.0f, 32.0f};
    auto& backing = hint.addComponent<engine::Image>();
    backing.color = {0.0f, 0.0f, 0.0f, 0.7f};
    backing.raycastTarget = false;
    engine::SceneObject& label = scene().createObject("Text", &hint);
    auto& labelRect = label.addComponent<engine::RectTransform>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    auto& text = label.addComponent<engine::Text>();
    text.text = "Every cell is open: " + engine::pressWord(input(), false) + " CHECK TICKET";
    text.fontSize = 20;
    text.fontStyle = engine::FontStyle::Bold;
    text.color = {1.0f, 0.9f, 0.25f, 1.0f};
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.wrap = false;
    return hint;
}

void TicketController::markWinningCells(bool main, bool bonus) {
    for (engine::SceneObject* cell : scene().findWithTag(TAG_AMOUNTS)) {
        if (bonus && amountWonBonus >= 1) {
            if (const auto* amount = cell->getComponent<Amount>();
                amount != nullptr && amount->id == BONUS_CELL_ID_WON) {
                markWinning(*cell, "AmountBonus/Below");
            }
            won = true;
        }
        if (main && amountWon >= 1) {
            if (matchesWonAmount(*cell)) {
                markWinning(*cell, cell->name() + "/Below");
            }
            won = true;
        }
    }
}

void TicketController::winMain() {
    markWinningCells(true, false);
}

void TicketController::winBonus() {
    markWinningCells(false, true);
}

void TicketController::revealCovers() {
    // Win or lose, the player gets to see what every cell held.
    for (engine::SceneObject* cell : scene().findWithTag(TAG_AMOUNTS)) {
        if (auto* amount = cell->getComponent<Amount>()) {
            amount->fadeOutCover();
        }
    }
}

void TicketController::CheckWin() {
    // A ticket is settled on the draw's result, so not before the draw has laid every cell out;
    // once settled it is never settled again, but a win the store refused may be tried again.
    if (!drawFinished() || (gameFinished && !winUnsaved) || settling) {
        return;
    }
    gameFinished = true;
    setButtonCheckInteractable(false);
    markWinningCells(true, true);
    revealCovers();
    if (won) {
        const int total = amountWon + amountWonBonus;
        std::int32_t balance = 0;
        try {
            balance = addPoints(startBalance(), total);
        } catch (const std::overflow_error& error) {
            refuseWin(total, error.what());
            return;
        }
        startRoutine(settleWin(total, balance), "settleWin");
        return;
    }
    startRoutine(settleLoss(), "settleLoss");
}

engine::Routine TicketController::settleWin(int total, std::int32_t balance) {
    // Nothing announces the win before it is stored: the loading circle turns meanwhile.
    settling = true;
    Posting posted = postWin(total, balance);
    while (!posted.poll()) {
        setLoaderActive(true);
        co_await engine::nextFrame();
    }
    setLoaderActive(false);
    settling = false;
    if (const std::optional<std::string> refused = winRefusal(posted, total)) {
        showWinNotSaved(*refused);
        leaveIfAsked();
        co_return;
    }
    winUnsaved = false;
    if (engine::SceneObject* notice = scene().find("TextWinNotSaved")) {
        notice->transform().localScale = {0.0f, 0.0f, 0.0f};
    }
    playRandom(audioClipsWon);
    setText(TextGameFinishedWin.get(), "You won " + std::to_string(total));
    // The win moment: the glowing cells and "Congratulations!" first, the panel after.
    if (engine::SceneObject* text = finishedText.get()) {
        playDefaultClip(*text);
    }
    engine::SceneObject* points = scene().find("TextPoints");
    textPoints = points != nullptr ? points->ref() : engine::ObjectRef();
    setText(textPoints.get(), std::to_string(balance));
    startRoutine(raiseWinPanel(balance - total, balance), "raiseWinPanel");
    leaveIfAsked();
}

engine::Routine TicketController::settleLoss() {
    if (keptTicket) {
        // A refused close still shows the loss and goes home: nothing was paid, and the ticket
        // stays in play so that its next resume closes it.
        settling = true;
        Posting closed = postings().post(
            [store = *ticketStore, ticket = *keptTicket]() mutable { store.closeLoss(ticket); });
        while (!closed.poll()) {
            setLoaderActive(true);
            co_await engine::nextFrame();
        }
        setLoaderActive(false);
        settling = false;
        try {
            closed.outcome();
            ticketClosed = true;
        } catch (const StoreError& error) {
            engine::Log::error("The settled loss of ticket " + std::to_string(*keptTicket) +
                               " was not saved: " + error.what());
            if (engine::SceneObject* notice = scene().find("TextWinNotSaved")) {
                setText(notice, refusalText("This ticket could not be closed yet", error,
                                            "Nothing was lost: it will be closed when you "
                                            "open it again."));
                notice->transform().localScale = {1.0f, 1.0f, 1.0f};
            }
        }
    }
    playRandom(audioClipsLost);
    if (engine::SceneObject* text = finishedText.get()) {
        setText(text, "You didn't win...");
        playDefaultClip(*text);
    }
    showWayHome();
    startRoutine(returnToMain(), "returnToMain");
    leaveIfAsked();
}

void TicketController::leaveIfAsked() {
    if (homeAsked) {
        goHome();
    }
}

Posting TicketController::postWin(int total, std::int32_t balance) {
    const std::string dateText = engine().device().now().date();
    const std::string timeText = engine().device().now().timeOfDay();
    return postings().post([folder = engine().device().persistentDataPath(), balance, total,
                            info = Database::LOG_INFO_WON + wonInfoSuffix(), ticket = keptTicket,
                            dateText, timeText] {
        Database db(folder, true);
        postTicketWon(db, balance, total, info, ticket, dateText, timeText);
    });
}

std::optional<std::string> TicketController::winRefusal(const Posting& posted, int total) {
    try {
        posted.outcome();
        ticketClosed = keptTicket.has_value();
        return std::nullopt;
    } catch (const StoreError& error) {
        engine::Log::error("The win of " + std::to_string(total) +
                           " was not saved: " + error.what());
        if (dynamic_cast<const BalanceChangedError*>(&error) != nullptr) {
            // The retry posts from what the store holds now.
            rereadStartBalance();
        }
        return refusalText(
            "Your win of " + std::to_string(total) + " QX points could not be saved yet", error,
            "Nothing was lost: " + engine::pressWord(input(), false) +
                " CHECK TICKET to try again.");
    }
}

void TicketController::rereadStartBalance() {
    try {
        const Database db(engine().device().persistentDataPath(), false);
        const std::int32_t stored = db.getSettings().amount;
        CrossSceneClass::settings->amount = stored;
        setText(textPoints.get(), std::to_string(stored));
    } catch (const StoreError& error) {
        engine::Log::error(std::string("The balance could not be read again: ") + error.what());
    }
}

void TicketController::refuseWin(int total, const std::string& reason) {
    engine::Log::error("The win of " + std::to_string(total) + " was refused: " + reason);
    if (engine::SceneObject* notice = scene().find("TextWinNotSaved")) {
        setText(notice, "Your balance cannot hold " + std::to_string(total) +
                            " more QX points, so this win was not added. Nothing was written.");
        notice->transform().localScale = {1.0f, 1.0f, 1.0f};
    }
    // The ticket ends as a settled one does: closed, so that it is not offered again for a win
    // that can never be held, and the way home after the usual wait.
    if (keptTicket) {
        ticketStore->closeLoss(*keptTicket);
        ticketClosed = true;
    }
    showWayHome();
    startRoutine(returnToMain(), "returnToMain");
}

void TicketController::placeResultLines() {
    const engine::Camera* camera = engine::Camera::main(scene());
    if (camera == nullptr) {
        return;
    }
    const float screenY = camera->worldToScreenPoint({0.0f, kind_.resultLineY, 0.0f}).y;
    // Above and below the middle of the gap, in screen units from the canvas's centre.
    const auto place = [&](const char* name, float above) {
        engine::SceneObject* line = scene().find(name);
        engine::RectTransform* rect = line != nullptr ? line->rectTransform() : nullptr;
        if (rect == nullptr) {
            return;
        }
        rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0.0f, screenY + above};
    };
    place("TextFinished", 22.0f);
    place("TextReturn", -24.0f);
}

void TicketController::showWayHome() {
    for (const char* shown : {"TextReturn", "ButtonPlayAgainLost"}) {
        if (engine::SceneObject* o = scene().find(shown)) {
            o->transform().localScale = {1.0f, 1.0f, 1.0f};
        }
    }
    if (engine::SceneObject* check = scene().find("ButtonCheck")) {
        check->transform().localScale = {0.0f, 0.0f, 0.0f};
    }
}

void TicketController::showWinNotSaved(const std::string& message) {
    winUnsaved = true;
    engine::SceneObject* notice = scene().find("TextWinNotSaved");
    setText(notice, message);
    notice->transform().localScale = {1.0f, 1.0f, 1.0f};
    setButtonCheckInteractable(true);
}

void TicketController::playRandom(const std::vector<std::string>& clips) {
    if (clips.empty()) {
        throw std::runtime_error("the ticket scene has no sounds to pick from");
    }
    auto* source = gameObject().getComponent<engine::AudioSource>();
    const int index = engine::Random::range(0, static_cast<int>(clips.size()));
    if (source != nullptr) {
        source->clip = engine().resources().audio(clips[static_cast<std::size_t>(index)]);
        source->Play();
    }
}

// ---- Result panel, share and return ----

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
