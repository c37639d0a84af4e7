/*
 * Checks how the home screen sells a scratch ticket, refuses to sell one, and leads back to a
 * ticket already in play. A test seeds a player with a chosen balance, starts the home scene, taps
 * a buy button and then compares the settings, log and ticket tables with the screen, the banner
 * and the current scene. A sale lowers the balance, writes a history row and a ticket row, and
 * hands the player's record to the ticket scene through CrossSceneClass. That static state and the
 * database file outlive a scene, so looping tests clear both at the start of a round.
 */
#include "HomeFixture.h"

#include "home/StoreFailure.h"
#include "player/TicketInPlayStore.h"
#include "ui/Toast.h"

namespace {

using PurchaseTest = HomeFixture;
using engine::AdvertisingCallKind;

const std::string MILLION_BUTTON = "Canvas/ButtonMillion";
const std::string HALF_MILLION_BUTTON = "Canvas/ButtonHalfMillion";
// The two texts differ in the space before the dots. Each belongs to its own button, and both are
// compared exactly.
const std::string MILLION_SHORT = "You do not have enough points to play ...";
const std::string HALF_MILLION_SHORT = "You do not have enough points to play...";
const std::string NOT_BOUGHT = "The ticket could not be bought: the save file (scratch.db) cannot "
                               "be used. Nothing was lost: no points were taken.";

// The other tests here use 25 and 30 as plain numbers, so a changed price shows up here by name
// first.
TEST_F(PurchaseTest, PricesAreFixedByTheController) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    EXPECT_EQ(controller().priceMillionLottery, 25);
    EXPECT_EQ(controller().priceHalfMillionLottery, 30);
}

// Covers the exact price as well as more: 25 buys a Million ticket and leaves 0, and 30 does the
// same for the Half-Million. 29 is short for the dearer ticket but enough for the cheaper one.
TEST_F(PurchaseTest, TicketIsSoldWhenTheBalanceCoversThePrice) {
    struct Case {
        int balance;
        std::string button;
        int price;
        std::string info;
        std::string scene;
    };
    const Case cases[] = {
        {25, MILLION_BUTTON, 25, "You bought new Scratch Game - Million Game", "MillionLottery"},
        {29, MILLION_BUTTON, 25, "You bought new Scratch Game - Million Game", "MillionLottery"},
        {100, MILLION_BUTTON, 25, "You bought new Scratch Game - Million Game", "MillionLottery"},
        {30, HALF_MILLION_BUTTON, 30, "You bought new Scratch Game - HalfMillion Game",
         "HalfMillionLottery"},
        {470, HALF_MILLION_BUTTON, 30, "You bought new Scratch Game - HalfMillion Game",
         "HalfMillionLottery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + " from " + std::to_string(c.balance));
        std::filesystem::remove(dbFile());
        CrossSceneClass::reset();
        seedPlayer("Ann", "2026/12/23", c.balance);
        startHome();
        // Taken before the tap, because the sale replaces the home scene and its controller.
        // Sharing ownership of the record keeps it readable afterwards.
        const auto record = controller().settingsScratch;
        // The count of ad calls runs on through the rounds, so the sale is measured as a
        // difference of one.
        const std::size_t hides = ads->count(AdvertisingCallKind::HideBanner);

        tap(c.button);

        const int left = c.balance - c.price;
        EXPECT_EQ(settingsRows(),
                  (std::vector<std::string>{"Ann|2026/12/23|" + std::to_string(left)}));
        // The price goes into the column for points spent, after a 0 for points gained.
        EXPECT_EQ(history(), (std::vector<std::string>{"2026/12/23|10:00:00|0|" +
                                                       std::to_string(c.price) + "|" + c.info}));
        EXPECT_EQ(record->amount, left);
        // The ticket scene gets the home screen's own record, not a copy.
        EXPECT_EQ(CrossSceneClass::settings, record);
        EXPECT_EQ(ads->count(AdvertisingCallKind::HideBanner), hides + 1);
        // The tap alone is enough: the ticket scene is already the current one, without further
        // frames.
        EXPECT_EQ(scene().name(), c.scene);
    }
}

TEST_F(PurchaseTest, TicketSceneShowsTheLoweredBalance) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    tap(MILLION_BUTTON);
    runFrames(2);

    ASSERT_EQ(scene().name(), "MillionLottery");
    engine::SceneObject* points = scene().find("TextPoints");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getComponent<engine::Text>()->text, "75");
    EXPECT_EQ(number("select totalamount from settings"), 75);
}

// Each price is tried one point short, 24 for 25 and 29 for 30, plus an empty balance. The refusal
// must leave the store, the record in memory, the ads and the scene as they were.
TEST_F(PurchaseTest, ShortBalanceIsRefusedWithTheKindsMessageAndChangesNothing) {
    struct Case {
        int balance;
        std::string button;
        std::string message;
    };
    const Case cases[] = {
        {24, MILLION_BUTTON, MILLION_SHORT},
        {29, HALF_MILLION_BUTTON, HALF_MILLION_SHORT},
        {0, HALF_MILLION_BUTTON, HALF_MILLION_SHORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + " from " + std::to_string(c.balance));
        std::filesystem::remove(dbFile());
        seedPlayer("Ann", "2026/12/23", c.balance);
        // Also clears the handed-over record, so that finding it null after the tap says something
        // about this round.
        CrossSceneClass::reset();
        CrossSceneClass::alreadyBeenHomeScreen = true; // no greeting among the toasts
        startHome();
        // Comparing the number of calls catches a banner that is hidden and shown again, which its
        // final state would not reveal.
        const std::size_t adCalls = ads->calls().size();

        tap(c.button);

        EXPECT_EQ(toasts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(settingsRows(),
                  (std::vector<std::string>{"Ann|2026/12/23|" + std::to_string(c.balance)}));
        EXPECT_TRUE(history().empty());
        EXPECT_EQ(controller().settingsScratch->amount, c.balance);
        EXPECT_EQ(CrossSceneClass::settings, nullptr);
        EXPECT_EQ(ads->calls().size(), adCalls);
        // Gives a scene change that was merely requested the time to happen before the scene is
        // checked.
        runFrames(2);
        EXPECT_EQ(scene().name(), "Home");
    }
}

TEST_F(PurchaseTest, RefusalToastGoesAfterTheShortDuration) {
    seedPlayer("Ann", "2026/12/23", 10);
    CrossSceneClass::alreadyBeenHomeScreen = true;
    startHome();
    tap(MILLION_BUTTON);
    // Looks half a second before the end of the short duration and, after one more second, half a
    // second past it.
    runSeconds(Toast::DURATION_SHORT - 0.5f);
    EXPECT_EQ(toasts().size(), 1u);
    runSeconds(1.0f);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(PurchaseTest, StoreFailureIsToldAndPutsTheHomeScreenBackAsItWas) {
    // The history row goes first and the balance write after it: each refused in turn.
    for (const std::string event : {"insert on log", "update on settings"}) {
        SCOPED_TRACE(event);
        std::filesystem::remove(dbFile());
        CrossSceneClass::reset();
        log.clear();
        seedPlayer("Ann", "2026/12/23", 100);
        // This can go in before the home screen starts: the last login is the current day, so the
        // start posts no reward and the purchase is what gets refused.
        inspect::refuseWrites(dbFile(), event);
        CrossSceneClass::alreadyBeenHomeScreen = true; // no greeting among the toasts
        startHome();
        const auto record = controller().settingsScratch;
        // The banner must be up beforehand, or finding it visible after the failure would prove
        // nothing about putting it back.
        ASSERT_TRUE(ads->banner().visible);

        tap(MILLION_BUTTON);
        runFrames(2);

        EXPECT_EQ(scene().name(), "Home");
        EXPECT_EQ(toasts(), (std::vector<std::string>{NOT_BOUGHT}));
        EXPECT_TRUE(ads->banner().visible);
        EXPECT_EQ(ads->banner().position, engine::BannerPosition::Bottom);
        EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "100");
        // When the balance write is the one refused, the history row has already been inserted. An
        // empty history shows that both writes are undone together.
        EXPECT_TRUE(history().empty());
        EXPECT_EQ(number("select totalamount from settings"), 100);
        // What the home screen holds still agrees with the store, so a retry charges once.
        EXPECT_EQ(record->amount, 100);
        // The record is not left behind for a ticket scene that did not open.
        EXPECT_EQ(CrossSceneClass::settings, nullptr);
        // The log gets both the game's own line and SQLite's reason, while the toast tells the
        // player in plain words.
        EXPECT_TRUE(log.contains("The ticket purchase was not saved"));
        EXPECT_TRUE(log.contains("disk I/O error"));

        inspect::exec(dbFile(), "drop trigger refuse");
        tap(MILLION_BUTTON);
        EXPECT_EQ(scene().name(), "MillionLottery");
        // 100 - 25 = 75: one charge for two presses, with a single history row below.
        EXPECT_EQ(number("select totalamount from settings"), 75);
        EXPECT_EQ(history(), (std::vector<std::string>{
                                 "2026/12/23|10:00:00|0|25|You bought new Scratch Game - Million "
                                 "Game"}));
    }
}

// Another copy of the game spent points after this one read the balance: the purchase is
// refused rather than written over that, and the next one is charged from the stored balance.
TEST_F(PurchaseTest, APurchaseOverABalanceChangedOutsideTheGameIsRefusedThenChargedOnce) {
    seedPlayer("Ann", "2026/12/23", 100);
    CrossSceneClass::alreadyBeenHomeScreen = true;
    startHome();
    // The store now says 80 while the controller still remembers 100.
    inspect::exec(dbFile(), "update settings set totalamount = 80");

    tap(MILLION_BUTTON);
    runFrames(2);
    EXPECT_EQ(scene().name(), "Home");
    EXPECT_EQ(toasts(), (std::vector<std::string>{
                            "The ticket could not be bought: the saved balance was changed "
                            "outside this game (is it running twice?). Nothing was lost: no "
                            "points were taken."}));
    EXPECT_TRUE(history().empty());
    // The refusal brings the stored balance into memory, and that is what lets the next press
    // succeed.
    EXPECT_EQ(controller().settingsScratch->amount, 80);

    tap(MILLION_BUTTON);
    EXPECT_EQ(scene().name(), "MillionLottery");
    // 80 - 25 = 55. Charging from the remembered 100 would have stored 75 and undone what the
    // other copy spent.
    EXPECT_EQ(number("select totalamount from settings"), 55);
    EXPECT_EQ(history().size(), 1u);
}

TEST_F(PurchaseTest, FailedPurchaseLeavesAHiddenBannerHidden) {
    seedPlayer("Ann", "2026/12/23", 100);
    // Without an available banner none is showing before the tap, so a failed purchase that always
    // showed the banner again would be caught here.
    ads->setBannerAvailable(false);
    inspect::refuseWrites(dbFile(), "insert on log");
    CrossSceneClass::alreadyBeenHomeScreen = true;
    startHome();
    tap(HALF_MILLION_BUTTON);

    EXPECT_EQ(toasts(), (std::vector<std::string>{NOT_BOUGHT}));
    EXPECT_FALSE(ads->banner().visible);
    EXPECT_EQ(scene().name(), "Home");
}

TEST_F(PurchaseTest, TicketThatCannotOpenIsNotCharged) {
    seedPlayer("Ann", "2026/12/23", 100);
    // The ticket scenes are left out of the build list, so the scene the button leads to cannot be
    // loaded.
    engine.scenes().setBuildList({"Home", "Demo"});
    startHome();

    tap(MILLION_BUTTON);
    runFrames(2);

    EXPECT_EQ(scene().name(), "Home");
    EXPECT_EQ(number("select totalamount from settings"), 100);
    EXPECT_TRUE(history().empty());
    // Whether the scene can open is settled before anything else happens: the banner was not even
    // hidden, and no points were taken.
    EXPECT_EQ(ads->count(AdvertisingCallKind::HideBanner), 0u);
    EXPECT_TRUE(log.contains("\"MillionLottery\" is not in the build list"));
}

TEST_F(PurchaseTest, PurchaseBringsTheTicketInPlayToLife) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    EXPECT_FALSE(object("Canvas/ButtonResume").activeSelf());

    tap(HALF_MILLION_BUTTON);

    // The row reads kind, price, settled, and whether logid points to the newest history row. So
    // "halfmillion|30|0|1" is an unsettled ticket tied to the purchase that paid for it.
    EXPECT_EQ(rows("select kind || '|' || price || '|' || settled || '|' || "
                   "(logid = (select max(id) from log)) from ticket"),
              (std::vector<std::string>{"halfmillion|30|0|1"}));
}

TEST_F(PurchaseTest, WhileATicketIsInPlayTheHomeScreenResumesItInsteadOfSellingAnother) {
    struct Case {
        std::string button;
    };
    // Both ways back to a kept ticket: the resume button, and the buy button of the same kind.
    const Case cases[] = {{"Canvas/ButtonResume"}, {MILLION_BUTTON}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::filesystem::remove(dbFile());
        CrossSceneClass::reset();
        CrossSceneClass::alreadyBeenHomeScreen = true;
        seedPlayer("Ann", "2026/12/23", 100);
        startHome();
        tap(MILLION_BUTTON);
        ASSERT_EQ(scene().name(), "MillionLottery");
        // Goes back to the home screen with the ticket still unsettled, which is what makes the
        // resume button appear.
        startHome();
        EXPECT_TRUE(object("Canvas/ButtonResume").activeSelf());
        EXPECT_EQ(text("Canvas/ButtonResume/Text").text, "RESUME TICKET");

        tap(c.button);

        EXPECT_EQ(scene().name(), "MillionLottery");
        EXPECT_EQ(number("select count(*) from log"), 1);
        EXPECT_EQ(number("select count(*) from ticket"), 1);
        // 75 and not 50: the second press opened the ticket that was already paid for.
        EXPECT_EQ(number("select totalamount from settings"), 75);
        // The record is handed over on a resume as well, although no sale took place, and it holds
        // the lowered balance.
        ASSERT_NE(CrossSceneClass::settings, nullptr);
        EXPECT_EQ(CrossSceneClass::settings->amount, 75);
    }
}

TEST_F(PurchaseTest, TheBuyButtonsSayATicketIsInPlayAndTheOtherKindNeverOpensItUnasked) {
    // Each kind kept in turn: its own button reads as a resume, the other's asks to finish it
    // first and, pressed, says so and stays on the home screen, selling nothing.
    const struct {
        std::string kept;
        std::string other;
        std::string keptPrice;
        std::string otherPrice;
        std::string keptName;
    } cases[] = {
        {MILLION_BUTTON, HALF_MILLION_BUTTON, "25 QX points - win up to 1,000,000",
         "30 QX points - win up to 500,000", "Million"},
        {HALF_MILLION_BUTTON, MILLION_BUTTON, "30 QX points - win up to 500,000",
         "25 QX points - win up to 1,000,000", "Half-Million"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        std::filesystem::remove(dbFile());
        CrossSceneClass::reset();
        CrossSceneClass::alreadyBeenHomeScreen = true;
        seedPlayer("Ann", "2026/12/23", 100);
        startHome();
        // The normal price lines are checked first, so that the texts after the purchase are shown
        // to be a change.
        EXPECT_EQ(text(c.kept + "/Price").text, c.keptPrice);
        EXPECT_EQ(text(c.other + "/Price").text, c.otherPrice);
        tap(c.kept);
        startHome();

        EXPECT_EQ(text(c.kept + "/Price").text, "Ticket in play - press to resume it");
        EXPECT_EQ(text(c.other + "/Price").text, "Finish your " + c.keptName + " ticket first");
        // The kept ticket's own purchase is already in the log, so the press on the other button
        // is measured against this count.
        const long long rowsBefore = number("select count(*) from log");
        tap(c.other);
        runFrames(2);
        EXPECT_EQ(scene().name(), "Home");
        EXPECT_EQ(toasts(), (std::vector<std::string>{"Finish your " + c.keptName +
                                                      " ticket first: press RESUME TICKET."}));
        EXPECT_EQ(number("select count(*) from log"), rowsBefore);
        EXPECT_EQ(number("select count(*) from ticket"), 1);
    }
}

// 25 - 25 leaves 0, too little for another ticket. The second press still opens the scene, so the
// look for a ticket in play has to come before the check of the balance.
TEST_F(PurchaseTest, AResumableTicketIsReachedEvenWithAnEmptyBalance) {
    seedPlayer("Ann", "2026/12/23", 25);
    CrossSceneClass::alreadyBeenHomeScreen = true;
    startHome();
    tap(MILLION_BUTTON);
    startHome();
    tap(MILLION_BUTTON);
    EXPECT_EQ(scene().name(), "MillionLottery");
    EXPECT_EQ(number("select count(*) from log"), 1);
}

TEST_F(PurchaseTest, ATicketLeftForLaterIsToldOnceOnTheHomeScreen) {
    // In the words of the pointer in use, and clear of RESUME TICKET, which it names.
    const struct {
        const char* pointer;
        bool touch;
        const char* message;
    } cases[] = {
        {"mouse", false, "Your ticket is kept for later. Press RESUME TICKET to finish it."},
        {"finger", true, "Your ticket is kept for later. Tap RESUME TICKET to finish it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        std::filesystem::remove(dbFile());
        CrossSceneClass::reset();
        seedPlayer("Ann", "2026/12/23", 100);
        CrossSceneClass::alreadyBeenHomeScreen = true;
        startHome();
        tap(MILLION_BUTTON);
        if (c.touch) {
            // One touch makes the finger the pointer in use. It has to come before the home screen
            // starts, because the message is worded during that start.
            engine.input().fingerDown(1, {270.0f, 40.0f});
            engine.input().fingerUp(1, {270.0f, 40.0f});
            runFrames(1);
        }
        // Set by hand, as the test goes back by starting the home screen directly.
        CrossSceneClass::ticketKeptForLater = true;

        startHome();
        EXPECT_EQ(toasts(), (std::vector<std::string>{c.message}));
        // Showing the note uses up the flag, and that is why the second start below stays quiet.
        EXPECT_FALSE(CrossSceneClass::ticketKeptForLater);
        const engine::Rect band = object("Canvas/Toast").rectTransform()->worldBounds();
        const engine::Rect resume = object("Canvas/ButtonResume").rectTransform()->worldBounds();
        // The band must lie wholly on one side of the button vertically. The first half of the
        // test covers one side, the second half the other.
        EXPECT_TRUE(band.y >= resume.y + resume.height || band.y + band.height <= resume.y)
            << "the band covers RESUME TICKET";
        // Lets the first note run out, so that a toast found after the next start would have to be
        // a new one.
        runSeconds(Toast::DURATION_SHORT + 0.5f);
        startHome();
        EXPECT_TRUE(toasts().empty());
    }
}

TEST_F(PurchaseTest, TheGreetingAndTheKeptTicketsNoteTakeTurns) {
    // A new day with a ticket kept: the daily reward's toast, then the kept ticket's, each for
    // its three seconds, never one over the other.
    seedPlayer("Ann", "2026/12/23", 100);
    CrossSceneClass::alreadyBeenHomeScreen = true;
    startHome();
    tap(MILLION_BUTTON);
    CrossSceneClass::ticketKeptForLater = true;
    // Makes the daily reward due at the next start. The balance is left alone, so the reward is
    // not refused as changed outside the game.
    inspect::exec(dbFile(), "update settings set lastlogindate = '2026/12/22'");
    // Loaded directly and followed by a single frame, so that the waits below count from the
    // moment the toasts appear.
    engine.scenes().loadSceneNow("Home");
    runFrames(1);
    // Unlike toasts(), which also lists the one still waiting, this returns just the bands that
    // are active and not about to be destroyed.
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (engine::SceneObject* band : object("Canvas").transform().children()) {
            if (band->name() == "Toast" && band->activeSelf() && !band->destroyPending()) {
                texts.push_back(band->findChild("Label")->getComponent<engine::Text>()->text);
            }
        }
        return texts;
    };
    const std::string kept = "Your ticket is kept for later. Press RESUME TICKET to finish it.";
    const std::string daily =
        "Welcome back, you have just received 250 QX points, your daily reward.";
    // Both toasts exist from the start, but the second is inactive until the first has gone.
    ASSERT_EQ(toasts().size(), 2u);
    EXPECT_EQ(shown(), (std::vector<std::string>{daily}));
    // With S for the short duration, the looks fall at S - 0.2, S + 0.2, 2S - 0.2 and 2S + 0.2
    // seconds: just before and just after each of the two toasts should end.
    runSeconds(Toast::DURATION_SHORT - 0.2f);
    EXPECT_EQ(shown(), (std::vector<std::string>{daily}));
    runSeconds(0.4f);
    EXPECT_EQ(shown(), (std::vector<std::string>{kept}));
    runSeconds(Toast::DURATION_SHORT - 0.4f);
    EXPECT_EQ(shown(), (std::vector<std::string>{kept}));
    runSeconds(0.4f);
    EXPECT_TRUE(shown().empty());
}

TEST_F(PurchaseTest, ASettledTicketIsNoLongerOffered) {
    seedPlayer("Ann", "2026/12/23", 100);
    CrossSceneClass::alreadyBeenHomeScreen = true;
    startHome();
    tap(MILLION_BUTTON);
    // Settles the ticket in the store with a win of 0, so no points are owed and the balance stays
    // at 75.
    inspect::exec(dbFile(), "update ticket set amountwon = 0, settled = 1");
    startHome();
    EXPECT_FALSE(object("Canvas/ButtonResume").activeSelf());
    tap(MILLION_BUTTON);
    EXPECT_EQ(scene().name(), "MillionLottery");
    // With nothing left to resume, the same button sells again: a second ticket, and 100 - 25 - 25
    // = 50.
    EXPECT_EQ(number("select count(*) from ticket"), 2);
    EXPECT_EQ(number("select totalamount from settings"), 50);
}

} // namespace
