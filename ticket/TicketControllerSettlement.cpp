/*
 * Settles a ticket once and tells the player the result. CheckWin marks the cells, then starts
 * settleWin or settleLoss, or calls refuseWin when the balance cannot take the win. Both routines
 * hand their store work to a Posting and poll it frame by frame, with settling set meanwhile so
 * that neither a second check nor the way home overtakes it. A refused win sets winUnsaved, which
 * opens CheckWin for another try, while ticketClosed records whether the kept ticket is done with.
 */
#include "ticket/TicketController.h"

#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/input/PressWord.h"
#include "platform/render/Camera.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"
#include "player/Points.h"
#include "player/StoreError.h"
#include "player/StoreErrorReason.h"
#include "player/TicketPosting.h"
#include "ticket/TicketSceneParts.h"

#include <optional>
#include <stdexcept>

using ticket_scene::playDefaultClip;
using ticket_scene::setText;

// TicketController: CHECK TICKET, the settlement and what the player is told of it.

void TicketController::CheckWin() {
    // A ticket is settled on the draw's result, so not before the draw has laid every cell out;
    // once settled it is never settled again, but a win the store refused may be tried again.
    if (!drawFinished() || (gameFinished && !winUnsaved) || settling) {
        return;
    }
    gameFinished = true;
    setButtonCheckInteractable(false);
    // Has to come before won is read. If the player checks before scratching past the thresholds,
    // winMain and winBonus have not run, and this call is what sets won.
    markWinningCells(true, true);
    revealCovers();
    if (won) {
        const int total = amountWon + amountWonBonus;
        std::int32_t balance = 0;
        try {
            // The new balance is worked out before anything is posted, so an overflow ends in
            // refuseWin with no win handed to the store.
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
    // Must be cleared before leaveIfAsked, or goHome would note the request once more and stay.
    settling = false;
    if (const std::optional<std::string> refused = winRefusal(posted, total)) {
        showWinNotSaved(*refused);
        leaveIfAsked();
        co_return;
    }
    // From here CheckWin turns further calls away. The notice of an earlier refusal, if there was
    // one, is hidden by its scale.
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
    // The count starts from the balance without this win: for a stored balance of 1525 and a win
    // of 525 it runs from 1000 to 1525.
    startRoutine(raiseWinPanel(balance - total, balance), "raiseWinPanel");
    leaveIfAsked();
}

// Without a kept ticket there is nothing to close in the store, and the routine goes straight to
// the message.
engine::Routine TicketController::settleLoss() {
    if (keptTicket) {
        // A refused close still shows the loss and goes home: nothing was paid, and the ticket
        // stays in play so that its next resume closes it.
        settling = true;
        // The job gets its own copies of the store and the ticket number, so it does not reach
        // into this component while it runs.
        Posting closed = postings().post(
            [store = *ticketStore, ticket = *keptTicket]() mutable { store.closeLoss(ticket); });
        while (!closed.poll()) {
            setLoaderActive(true);
            co_await engine::nextFrame();
        }
        setLoaderActive(false);
        settling = false;
        try {
            // Reports a failed posting by throwing, so ticketClosed is set only after a successful
            // close. Otherwise it stays false, and goHome marks the ticket as kept for later.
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

// homeAsked is set by goHome while a posting is under way. The settlements call this last, after
// clearing settling, so that the second goHome goes through.
void TicketController::leaveIfAsked() {
    if (homeAsked) {
        goHome();
    }
}

// Folder, amounts, ticket and time are all gathered here and copied into the job, so the date and
// time are those of this call, not of the moment the job runs. The database is opened inside the
// job.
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

// An empty result means the win is stored; otherwise the text is what the player gets to read.
// Only a StoreError becomes such a text, and any other exception passes on to the caller.
std::optional<std::string> TicketController::winRefusal(const Posting& posted, int total) {
    try {
        posted.outcome();
        // Stays false when there was no kept ticket to close.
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

// The stored amount is read before anything is assigned, so a failed read leaves both the shared
// settings and the label at their old values. The win itself is not added here.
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

// Unlike showWinNotSaved, this neither sets winUnsaved nor enables the check button again, because
// another try would meet the same full balance.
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
        // Both anchors sit at the middle of the bottom edge, so y counts upward from there as the
        // screen height does. With screenY at 400 the two lines land at 422 and 376.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0.0f, screenY + above};
    };
    place("TextFinished", 22.0f);
    place("TextReturn", -24.0f);
}

// Things are shown and hidden by scale alone, and their active state is not touched. Names the
// scene does not have are skipped.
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
    // Lets CheckWin through again although gameFinished is set. The button must be enabled as
    // well, since CheckWin switched it off.
    winUnsaved = true;
    engine::SceneObject* notice = scene().find("TextWinNotSaved");
    setText(notice, message);
    notice->transform().localScale = {1.0f, 1.0f, 1.0f};
    setButtonCheckInteractable(true);
}

void TicketController::playRandom(const std::vector<std::string>& clips) {
    // An empty list throws even when there is no audio source to play on. Both settlements get
    // here after their posting has ended, so the throw cannot hold back the store work.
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
