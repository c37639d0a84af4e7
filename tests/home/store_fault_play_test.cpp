// A player's first two days with the disk refusing each posting once, as a full, failing or
// locked-down disk does: each refusal is told, nothing is written, nothing is announced, and
// the same action afterwards pays exactly once.

#include "HomeFixture.h"

#include "home/StoreFailure.h"
#include "platform/core/Random.h"
#include "platform/services/SocialNetworkTypes.h"
#include "platform/ui/Button.h"
#include "support/StorageFault.h"
#include "ticket/TicketController.h"
#include "ui/Toast.h"

namespace {

using enginetest::StorageFault;

// What the game tells of each kind of failing disk.
std::string reasonFor(StorageFault::Kind kind) {
    // JournalForbidden leaves the switch for the return at the end, which also gives the function
    // a value for a kind without a case of its own.
    switch (kind) {
    case StorageFault::Kind::DiskFull:
        return "the device is full";
    case StorageFault::Kind::IoError:
        return "the device reported an error reading or writing the save file";
    case StorageFault::Kind::JournalForbidden:
        break;
    }
    return "the save file (scratch.db) cannot be opened; something else may be in its place";
}

// Seeds the generator just before the ticket is bought, so that this ticket wins. A change in how
// tickets draw their numbers can break that, and the ASSERT_GT on the total then says so.
constexpr std::uint64_t MILLION_WIN_SEED = 4;

// Plays the whole story once for each kind of disk failure, the test parameter. refused() wraps an
// attempt that must fail, told() builds the message expected for it, and expectLedger() checks the
// store after the retry.
class StoreFaultPlay : public HomeFixture,
                       public ::testing::WithParamInterface<StorageFault::Kind> {
protected:
    // Runs `action` with the disk failing and checks that the store's file did not change.
    template <class Action> void refused(Action action) {
        // Comparing the raw file is stricter than querying it: a change that leaves the rows
        // looking the same is caught as well.
        const std::string before = readBytes(dbFile());
        fault.arm(GetParam());
        action();
        const std::size_t refusals = fault.refusals();
        fault.disarm();
        // Without this an action that did not try to write would pass, since the file is unchanged
        // then too.
        EXPECT_GT(refusals, 0u) << "the disk was never asked to write";
        EXPECT_EQ(readBytes(dbFile()), before) << "a refused posting changed the store";
    }
    // The balance is the sum of the history, and there is one player.
    void expectLedger(int balance) {
        EXPECT_EQ(number("select count(*) from settings"), 1);
        EXPECT_EQ(number("select totalamount from settings"), balance);
        // Starting points are logged like any other gain, so the history alone must add up to the
        // balance: 500 + 250 - 25 = 725 after the ticket is bought. The sum over an empty table is
        // NULL, which coalesce turns into 0.
        EXPECT_EQ(number("select coalesce(sum(amountp) - sum(amountn), 0) from log"), balance);
    }
    // The text is a prefix pasted straight into the SQL, so it must not contain an apostrophe, and
    // % or _ in it would act as wildcards.
    long long rowsLike(const std::string& info) {
        return number("select count(*) from log where info like '" + info + "%'");
    }
    void clearToasts() { runSeconds(Toast::DURATION_LONG + 0.1f); }
    // Looked up anew at each call, because the controller belongs to the current scene. It throws
    // when there is none, as a reference cannot stand for "not found".
    TicketController& ticket() {
        auto* controller = scene().findComponent<TicketController>();
        if (controller == nullptr) {
            throw std::runtime_error("no ticket controller in " + scene().name());
        }
        return *controller;
    }
    bool checkButtonOn() {
        return object("Canvas/ButtonCheck").getComponent<engine::Button>()->interactable;
    }
    // Takes the bare button name and adds the window's path itself.
    void pressInPanel(const std::string& button) {
        tap("Canvas/ButtonGetPoints");
        tap("Canvas/GetPointsPanel/Window/" + button);
        runFrames(1);
    }

    // The wording comes from the game's own Refusal values; just the reason in the middle depends
    // on the kind of disk failure.
    std::string told(const Refusal& refusal) {
        return refusal.notDone + ": " + reasonFor(GetParam()) + ". " + refusal.afterwards;
    }

    StorageFault fault;
};

// One continuous game, so the order of the steps matters: the balance goes 500, 750, 725, then up
// by the win, then by 30 for the two social rewards.
TEST_P(StoreFaultPlay, EachRefusedPostingIsToldAndTheRetryPaysOnce) {
    social->setLoggedIn(true);
    startHome();

    // Day one: the name entry.
    refused([&] {
        tap("Canvas/WelcomePanel/Window/InputName");
        typeText("Ann");
        tap("Canvas/WelcomePanel/Window/ButtonConfirm");
    });
    EXPECT_EQ(toasts(), (std::vector<std::string>{told(WELCOME_NOT_SAVED)}));
    // The panel stays open at full size and keeps the typed name, so the retry below is a single
    // press of the confirm button.
    EXPECT_FLOAT_EQ(scaleOf("Canvas/WelcomePanel"), 1.0f);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "oxipaparies.qx"));
    clearToasts();
    tap("Canvas/WelcomePanel/Window/ButtonConfirm");
    expectLedger(500);

    // Day two: the daily reward, refused at the start and paid at the next.
    setClock("2026/12/24 09:00:00");
    // Another scene is loaded in between, so that the home screen is left and entered again on the
    // new day.
    engine.scenes().loadSceneNow("Demo");
    // The daily reward is posted while the home screen starts, so the start as a whole is the
    // action to be refused.
    refused([&] { startHome(); });
    EXPECT_EQ(toasts(), (std::vector<std::string>{told(DAILY_REWARD_NOT_SAVED)}));
    EXPECT_EQ(text("Canvas/TopBar/TextUserName").text, "Ann");
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "500");
    engine.scenes().loadSceneNow("Demo");
    startHome();
    // 500 + 250 = 750, with a single bonus row: the refused start did not use up the day's reward.
    expectLedger(750);
    EXPECT_EQ(rowsLike("Daily bonus"), 1);
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "750");

    // A ticket: the purchase refused, then sold.
    clearToasts();
    refused([&] { tap("Canvas/ButtonMillion"); });
    runFrames(2);
    EXPECT_EQ(scene().name(), "Home");
    EXPECT_EQ(toasts(), (std::vector<std::string>{told(PURCHASE_NOT_SAVED)}));
    EXPECT_TRUE(ads->banner().visible);
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "750");
    // Seeded after the refused attempt and directly before the purchase, so that earlier draws
    // cannot shift the ticket's numbers.
    engine::Random::seed(MILLION_WIN_SEED);
    tap("Canvas/ButtonMillion");
    runFrames(2);
    ASSERT_EQ(scene().name(), "MillionLottery");
    expectLedger(725);

    // Its win: refused at CHECK TICKET, then paid by the next CHECK TICKET.
    for (int i = 0; i < 600 && !ticket().fourthCoFinished; ++i) {
        runFrames(1);
    }
    const int total = ticket().amountWon + ticket().amountWonBonus;
    ASSERT_GT(total, 0) << "the seed no longer draws a win";
    runSeconds(1.0f);
    tap("Canvas/PanelInfo/ButtonPlay");
    runSeconds(1.0f);
    refused([&] { tap("Canvas/ButtonCheck"); });
    EXPECT_FALSE(object("Canvas/PanelWin").activeSelf());
    EXPECT_FLOAT_EQ(scaleOf("Canvas/TextWinNotSaved"), 1.0f);
    EXPECT_EQ(text("Canvas/TextWinNotSaved").text,
              told({"Your win of " + std::to_string(total) + " QX points could not be saved yet",
                    "Nothing was lost: press CHECK TICKET to try again."}));
    EXPECT_EQ(text("Canvas/Balance/TextPoints").text, "725");
    // The button has to stay usable, because pressing it again is the way to the win that the
    // message promises.
    EXPECT_TRUE(checkButtonOn());
    tap("Canvas/ButtonCheck");
    runSeconds(TicketController::WIN_MOMENT + 0.1f); // the win's moment, then its panel
    EXPECT_TRUE(object("Canvas/PanelWin").activeSelf());
    EXPECT_EQ(text("Canvas/Balance/TextPoints").text, std::to_string(725 + total));
    expectLedger(725 + total);
    EXPECT_EQ(rowsLike("You won"), 1);
    tap("Canvas/PanelWin/Panel/ButtonClose");
    runFrames(2);
    ASSERT_EQ(scene().name(), "Home");
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, std::to_string(725 + total));

    // The social rewards: each refused once, then paid.
    const int afterWin = 725 + total;
    clearToasts();
    social->queueFeedShareResult(engine::FeedShareResult{});
    refused([&] { pressInPanel("ButtonShare"); });
    EXPECT_EQ(toasts(), (std::vector<std::string>{told(rewardNotSaved(25, "your wall post"))}));
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, std::to_string(afterWin));
    social->queueAppRequestResult(engine::invitedResult("f1"));
    refused([&] { pressInPanel("ButtonInvite"); });
    clearToasts();
    // The refused presses used up their answers, so both are queued again for the retries.
    social->queueFeedShareResult(engine::FeedShareResult{});
    pressInPanel("ButtonShare");
    social->queueAppRequestResult(engine::invitedResult("f1"));
    pressInPanel("ButtonInvite");
    expectLedger(afterWin + 25 + 5);
    EXPECT_EQ(rowsLike("You posted to your wall"), 1);
    EXPECT_EQ(rowsLike("You invited friends"), 1);
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, std::to_string(afterWin + 30));
    // SQLite answers with the single row "ok" when it finds no damage, so the refused writes left
    // the file intact.
    EXPECT_EQ(rows("pragma integrity_check"), (std::vector<std::string>{"ok"}));
}

INSTANTIATE_TEST_SUITE_P(Disks, StoreFaultPlay,
                         ::testing::Values(StorageFault::Kind::DiskFull,
                                           StorageFault::Kind::IoError,
                                           StorageFault::Kind::JournalForbidden),
                         [](const ::testing::TestParamInfo<StorageFault::Kind>& info) {
                             // GoogleTest puts this text into the test's name, so it must be
                             // unique for each kind and made of letters and digits.
                             return std::string(enginetest::kindName(info.param));
                         });

} // namespace
