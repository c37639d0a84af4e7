#pragma once
// What the Million and the Half-Million ticket scenes share: the catalogue set-up, the hidden
// draw spread over frames, the layout of the cells, the scratch check, settlement, the result
// panel, the share and the return home. The kinds differ only in their TicketKind data and in
// the few hooks below; LotteryController and HalfMillionLotteryController are the two scripts.

#include "platform/core/Script.h"
#include "player/PostingThread.h"
#include "player/ScratchStateSaver.h"
#include "player/SettingsClass.h"
#include "player/TicketInPlay.h"
#include "player/TicketInPlayStore.h"
#include "ticket/ScratchLottery.h"
#include "ticket/TicketKind.h"
#include "ticket/WinningLotteries.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Amount;
class StoreError;

// Told on the ticket once its scratch state could not be saved.
inline constexpr const char* SCRATCHES_NOT_SAVED =
    "Your scratches on this ticket are not being saved just now. The ticket and its draw are "
    "kept: if the game stops, only the scratches are lost.";

class TicketController : public engine::Script {
public:
    // Public handlers, bound to the scene's buttons.
    void CheckWin();
    void showPanel();
    void hidePanel();
    void closePanelWin();
    void shareToFB();
    // Leaves for the home screen. An unsettled ticket stays in play there, to be resumed.
    void goHome();

    // Configuration (set at construction).
    std::string mainDir;
    int totalLotteries = 0;
    int totalNumbers = 0;
    int picsToWin = 0;
    bool hasBonus = false;
    int amountBonusMaximum = 0;

    // The draw.
    std::vector<WinningLotteries> WinningLotteriesList;
    std::vector<WinningLotteries> WinningLotteriesBonusList;
    int amountWon = 0;
    int amountWonBonus = 0;
    bool firstCoFinished = false;
    bool secondCoFinished = false;
    bool thirdCoFinished = false;
    bool fourthCoFinished = false;

    // The ticket in play that this scene plays (its id in the store), read at creation time.
    // None when the scene was opened without a purchase (a test, --scene): it then plays as it
    // always has and nothing of it is kept.
    std::optional<std::int64_t> keptTicket;
    // The kept ticket's main draw was decided before this scene opened: it opened straight on
    // its cells, without the intro panel or the draw.
    bool resumed = false;
    // The kept ticket's settlement has landed in the store: it is no longer in play.
    bool ticketClosed = false;
    // The ticket in play could not be played (DamagedTicket): it was refunded, or its refund
    // told as refused, and the scene goes home.
    bool ticketDamaged = false;

    // Scratch progress and settlement.
    std::vector<int> percentageArray;
    int percentageBonus = 0;
    bool gameMainFinished = false;
    bool gameBonusFinished = false;
    bool gameFinished = false;
    bool won = false;
    // The win's posting was refused: the ticket is not settled, and CheckWin (the player's
    // CHECK TICKET) tries the posting again.
    bool winUnsaved = false;
    // The settlement's posting has been handed over and has not landed yet: CHECK TICKET, PLAY
    // AGAIN and HOME wait for it.
    bool settling = false;

    // Set in the scene.
    engine::ObjectRef circleLoader;
    engine::ObjectRef PanelWin;
    engine::ObjectRef TextGameFinishedWin;
    engine::ObjectRef finishedText;
    engine::ObjectRef ButtonFBshare;
    std::vector<std::string> audioClipsWon;  // sound resource paths
    std::vector<std::string> audioClipsLost; // sound resource paths

    // The share link for the current result.
    std::string scoreShareLink() const;
    const TicketKind& kind() const { return kind_; }
    // The kind's prize table (`millionLottery` or `halfMillionLottery`).
    virtual const ScratchLottery& lottery() const = 0;

    // Creation time: a resumed ticket builds its kept cells at once; any other starts the draw.
    void awake() override;
    // First frame: the balance; the intro panel for a new ticket, CHECK TICKET for a resumed one.
    void start() override;
    // Every frame: the scratch check, and at most twice a second the kept scratch state.
    void update() override;
    // The scene ends (HOME, the return, quitting): the kept ticket's scratch state is saved.
    void onDestroy() override;

    // Seconds of a win's moment: the winning cells glow and "Congratulations!" shows before the
    // win panel rises over them.
    static constexpr float WIN_MOMENT = 1.2f;

    // How often the scratch state of a ticket in play is saved while the player scratches.
    static constexpr float SCRATCH_SAVE_INTERVAL = 0.5f;
    // Hands the scratch state over if it changed and waits until it is written (the scene's end;
    // tests).
    void keepScratchState();

protected:
    explicit TicketController(const TicketKind& kind);
    // The kind's own table field.
    virtual ScratchLottery& lotteryField() = 0;
    // Creation-time step 3: the Million ticket switches its bonus on.
    virtual void configureBonus() {}
    // The suffix of the won history row's text (" - Million Game").
    virtual std::string wonInfoSuffix() const = 0;

    void InitializeLottery(bool _hasBonus, int _amountBonuxMaximum);

private:
    engine::Routine FindWinningLotteries();
    engine::Routine FindWinningAmount();
    engine::Routine FindWinningLotteriesBonus();
    engine::Routine FindWinningAmountBonus();
    engine::Routine returnToMain();
    // After the win's moment: the win panel, its lines, and the balance counting up on it.
    engine::Routine raiseWinPanel(std::int32_t from, std::int32_t to);
    // Shows the balance on the win panel rising from `from` to `to`.
    engine::Routine countBalance(engine::ObjectRef label, std::int32_t from, std::int32_t to);

    // The ticket in play of this scene's kind, if any (creation time).
    std::optional<TicketInPlay> openTicketInPlay();
    void resume(const TicketInPlay& ticket);
    void startBonusDraw();
    // Each decided draw goes to the store in one write before any cell shows it, handed to the
    // posting thread (a landed posting at once when nothing of the ticket is kept).
    Posting keepMainDraw(const std::vector<struct CellPlan>& plans);
    Posting keepBonusDraw(const struct CellPlan& plan);
    // Whether the landed draw posting was kept; a write the store refused is told
    // (drawNotKept) and no cell is laid out then.
    bool drawKept(const Posting& posting);
    // The thread this scene's postings run on, started with the first.
    PostingThread& postings();
    // The settlement, once CHECK TICKET has decided it: posted, and shown once it has landed.
    engine::Routine settleWin(int total, std::int32_t balance);
    engine::Routine settleLoss();
    // HOME pressed while the settlement was on its way: taken now that it has landed.
    void leaveIfAsked();
    void drawNotKept(const StoreError& error);
    // A damaged ticket in play: its price given back, the player told, home after the wait.
    void refundDamaged(const DamagedTicket& damaged);
    void createCells(const std::vector<struct CellPlan>& plans);
    Amount& createCell(const struct CellPlan& plan);
    // Each cell's uncovered pixels and revealed flag, as the store keeps them.
    std::vector<KeptCellState> scratchState() const;
    void restoreScratchState(const std::vector<KeptCellState>& states);
    // Writes the scratch state when it changed since the last save; a failure is logged and
    // play goes on (the draw is kept already, only scratches could be lost).
    void saveScratchState();
    // A save that failed: logged every time, told to the player once.
    void scratchesNotSaved(const std::string& failure);

    // The every-frame check: the cells' percentages, then each finish the first frame its
    // threshold (the kind's) is passed, then the settlement once every finish is in.
    void refreshProgress();
    // The kind's gate: the draw has laid out every cell it will lay out.
    bool drawFinished() const { return hasBonus ? fourthCoFinished : secondCoFinished; }
    int getPercentageWithName(const std::string& name) const;
    bool checkIfMainScratched(int percentage) const;
    void winMain();
    void winBonus();
    // Marks the winning cells in list order, the main cells showing the main win (`main`) and
    // the won bonus cell (`bonus`); raises `won` for a draw that won whenever a cell exists.
    void markWinningCells(bool main, bool bonus);
    void markWinning(engine::SceneObject& cell, const std::string& belowPath);
    // The glow behind a winning cell, once per cell.
    void showWinGlow(const engine::SceneObject& cell);
    // Every cell open (a right click, U) but not settled: CHECK TICKET swells gently and a
    // line above it says to press it. The settlement itself waits for the player.
    void updateCheckHint();
    engine::SceneObject& createCheckHint(const engine::SceneObject& check);
    // Settled: the covers still standing fade away (winning cells are already uncovered).
    void revealCovers();
    bool matchesWonAmount(const engine::SceneObject& cell) const;
    void checkIfFBisLoggedIn();
    void ShareCallback();
    void setLoaderActive(bool active);
    void setButtonCheckInteractable(bool interactable);
    void playRandom(const std::vector<std::string>& clips);
    // The win's history row and balance in one transaction, handed to the posting thread.
    Posting postWin(int total, std::int32_t balance);
    // Once the win's posting has landed: when the store refused it, the player's words for it,
    // with the reason.
    std::optional<std::string> winRefusal(const Posting& posted, int total);
    void showWinNotSaved(const std::string& message);
    // The balance the scene began with, read from the store again (it changed outside the game).
    void rereadStartBalance();
    // The result lines go between two rows of cells, where the card has no frame.
    void placeResultLines();
    // After a loss: the way home is told, and PLAY AGAIN takes CHECK TICKET's place.
    void showWayHome();
    // A win the balance cannot hold: told and logged, nothing written, the ticket goes home.
    void refuseWin(int total, const std::string& reason);
    // The balance the scene began with: the home screen's record, or the store's when the
    // scene was opened on its own.
    std::int32_t startBalance();

    const TicketKind& kind_;
    std::optional<TicketInPlayStore> ticketStore;    // set with keptTicket
    float sinceScratchSave = 0.0f;                   // unscaled seconds
    std::vector<KeptCellState> savedScratchState;    // as last handed over
    std::unique_ptr<ScratchStateSaver> scratchSaver; // set with keptTicket
    bool scratchFailureTold = false;
    bool sceneEnding = false;
    std::vector<engine::SceneObject*> amountPref; // refreshed every frame, never kept
    engine::ObjectRef textPoints;
    float checkPulse = 0.0f; // seconds CHECK TICKET has been swelling
    bool homeAsked = false;  // HOME while settling
    // Last: its end waits for every posting handed over, while the rest is still there.
    std::unique_ptr<PostingThread> postings_;
};
