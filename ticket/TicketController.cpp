/*
 * Runs a ticket scene from creation to its end, with the store deciding which ticket is played.
 * Creation goes one of three ways: a damaged ticket is refunded, one whose main draw is stored
 * gets its cells rebuilt, and anything else starts the draw routines. Those routines come back
 * here to post each decided draw, and lay out cells once the posting has landed. The first frame
 * picks between intro panel and CHECK TICKET, later frames save scratches and check progress, and
 * the scene's end saves once more. The finish flags and the kept ticket's id tie these steps
 * together.
 */
#include "ticket/TicketController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/services/Advertising.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"
#include "player/Points.h"
#include "player/StoreError.h"
#include "player/StoreErrorReason.h"
#include "player/TicketPosting.h"
#include "ticket/Amount.h"
#include "ticket/KeptDrawCheck.h"
#include "ticket/TicketSceneParts.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

using ticket_scene::setText;

TicketController::TicketController(const TicketKind& kind) : kind_(kind) {
    // Construction: the kind's configuration and the two empty lists of drawn numbers.
    mainDir = std::string(kind.mainDir);
    totalLotteries = kind.totalLotteries;
    totalNumbers = kind.totalNumbers;
    picsToWin = kind.picsToWin;

    // Fields and handlers are tied to the scene by these strings, so a name changed here must
    // change in the scene data too.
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

// Cannot be called from the constructor: lotteryField() is pure virtual in this class, so the
// subclass must exist first.
void TicketController::InitializeLottery(bool _hasBonus, int _amountBonuxMaximum) {
    lotteryField() = buildLottery(kind_, totalLotteries, _hasBonus, _amountBonuxMaximum);
}

void TicketController::awake() {
    setLoaderActive(true);
    // The clamp matters because a negative count cast to size_t would ask for an enormous vector.
    percentageArray.assign(static_cast<std::size_t>(std::max(totalNumbers, 0)), 0);
    // Must come before the table is built, since the hook may change hasBonus and
    // amountBonusMaximum, which are passed on the next line.
    configureBonus();
    InitializeLottery(hasBonus, amountBonusMaximum);
    checkIfFBisLoggedIn();
    std::optional<TicketInPlay> ticket;
    // Both sources of damage end in the one handler: an unknown kind thrown while opening, and a
    // stored draw that does not fit this kind. Returning from it keeps any draw from starting on a
    // refunded ticket.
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
    // Both routines start now, but this one waits for firstCoFinished, so the numbers exist before
    // an amount is drawn from them.
    startRoutine(FindWinningAmount(), "FindWinningAmount");
    if (hasBonus) {
        startBonusDraw();
    }
}

// Closes a ticket that cannot be played and sends the player home whichever way the refund goes.
// Each handler below sets its own message; ticketClosed is raised when the refund was posted or
// turns out to have been made before, and stays false when it was refused.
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
        // The settings record exists by now because startBalance(), called for the posting above,
        // fills it when absent. Updating it after the posting returns means a throw leaves the old
        // balance in memory, in step with the store.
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

// Reached from drawKept() when the store refuses a draw. The loader is stopped because the routine
// that would have stopped it ends early, and the finish flag for that draw stays false.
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

// Can be called before the main draw is done: both routines wait for firstCoFinished and
// secondCoFinished, and the second also for thirdCoFinished. A resumed ticket has the first two
// set already, so its bonus draw need not wait for them.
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
        // One call serves both cases: a resumed ticket can be checked at once, while a damaged
        // one, for which resumed is false, keeps the button off.
        setButtonCheckInteractable(resumed);
        return;
    }
    showPanel();
}

// Returns the stored ticket only when it belongs to this scene's kind. An empty result leaves
// keptTicket unset, and the scene then plays without writing its draws or scratches to the store.
std::optional<TicketInPlay> TicketController::openTicketInPlay() {
    Database db(engine().device().persistentDataPath(), true);
    TicketInPlayStore tickets(db);
    std::optional<TicketInPlay> ticket = tickets.inPlay();
    if (!ticket) {
        return std::nullopt;
    }
    // Checked before the comparison with this scene's kind; otherwise an unknown kind would pass
    // as another scene's ticket and never be refunded.
    if (!parseTicketKind(ticket->kind)) {
        throw DamagedTicket(ticket->id, "a ticket of no kind the game knows");
    }
    if (ticket->kind != kind_.key) {
        engine::Log::warning("The ticket in play is a " + ticket->kind.substr(0, 40) +
                             " ticket; this " + std::string(kind_.key) + " ticket is not kept");
        return std::nullopt;
    }
    // These three are set together, and later code relies on it: keptTicket alone is tested before
    // ticketStore and scratchSaver are dereferenced.
    keptTicket = ticket->id;
    ticketStore.emplace(tickets);
    scratchSaver = std::make_unique<ScratchStateSaver>(tickets, ticket->id);
    return ticket;
}

// Rebuilds a ticket whose main draw is already stored, without drawing it again. The caller must
// have checked mainDecided(), as amountWon is dereferenced unchecked.
void TicketController::resume(const TicketInPlay& ticket) {
    if (ticket.cells.size() != static_cast<std::size_t>(totalNumbers)) {
        throw std::runtime_error("the kept ticket " + std::to_string(ticket.id) + " has " +
                                 std::to_string(ticket.cells.size()) + " cells, not " +
                                 std::to_string(totalNumbers));
    }
    resumed = true;
    amountWon = *ticket.amountWon;
    // Set by hand because the main draw routines do not run here. The bonus routines wait on both
    // flags and would otherwise never go on.
    firstCoFinished = true;
    createCells(ticket.cells);
    secondCoFinished = true;
    std::vector<KeptCellState> mainStates;
    std::vector<KeptCellState> bonusStates;
    // Scratches are matched to cells by name, and the bonus cell is created later than the main
    // ones, so its state is set aside until then. With no stored bonus cell, every state counts as
    // a main one.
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
    // What came from the store counts as already saved, so an unchanged ticket is not written
    // back.
    savedScratchState = ticket.uncovered;
}

PostingThread& TicketController::postings() {
    if (!postings_) {
        postings_ = std::make_unique<PostingThread>();
    }
    return *postings_;
}

// Hands the decided amount and cells to the posting thread. The lambda owns copies of everything
// it uses, so the write does not depend on members or routine locals that may change meanwhile.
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

// Call once the posting has landed. A StoreError becomes a message and false; any other exception
// passes on to the calling routine.
bool TicketController::drawKept(const Posting& posting) {
    try {
        posting.outcome();
        return true;
    } catch (const StoreError& error) {
        drawNotKept(error);
        return false;
    }
}

// Fills the shared settings record at most once while it stays set, so later calls return the
// balance in memory, including a refund written to it, and do not read the store again.
std::int32_t TicketController::startBalance() {
    if (!CrossSceneClass::settings) {
        // Opened without the home screen (a test or --scene): the store holds the balance.
        Database db(engine().device().persistentDataPath(), true);
        CrossSceneClass::settings = std::make_shared<SettingsClass>(db.getSettings());
    }
    return CrossSceneClass::settings->amount;
}

// ---- Each frame ----

void TicketController::update() {
    // Unscaled time keeps the saves coming when the game's time scale is slowed or zero. The
    // counter restarts from zero, dropping the excess: with frames of 0.2 s it reaches 0.6 on the
    // third frame, saves, and the next save is again three frames away.
    sinceScratchSave += time().unscaledDeltaTime;
    if (sinceScratchSave >= SCRATCH_SAVE_INTERVAL) {
        sinceScratchSave = 0.0f;
        saveScratchState();
    }
    refreshProgress();
    updateCheckHint();
}

// Scratches made since the last timed save would be lost without this one. The flag goes first
// because scratchesNotSaved() reads it during the call.
void TicketController::onDestroy() {
    sceneEnding = true; // nothing left to tell the player on
    keepScratchState();
}
