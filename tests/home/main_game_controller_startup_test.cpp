/*
 * Drives the home scene through its start against an SQLite store in a temporary data folder and
 * compares what the player sees with what was stored. A test prepares the store, calls startHome,
 * then checks toasts, top bar, settings rows and history. Expected rows are columns joined by '|':
 * name, last login date and balance for settings; date, time, points in, points out and reason for
 * history. CrossSceneClass holds the state that outlives a scene, so loading "Demo" and calling
 * startHome again is a return within one run, while CrossSceneClass::reset makes the next start a
 * new run. The clock reads 2026/12/23 10:00:00 unless setClock changes it.
 */
#include "HomeFixture.h"

#include "home/HomePostings.h"
#include "home/StoreFailure.h"
#include "player/StoreError.h"

#include "platform/ui/Button.h"
#include "support/ReadOnlyPath.h"
#include "ui/Toast.h"

#include <functional>
#include <random>

namespace {

using StartupTest = HomeFixture;

// A refusal as the player reads it when a trigger refuses the write (SQLite's constraint
// result, which the game can name only as an unusable save file).
std::string refusedByTrigger(const Refusal& refusal) {
    // The cause sits between the two halves of the Refusal. Tests compare the whole toast, so a
    // changed separator or store file name shows up as a failure.
    return refusal.notDone + ": the save file (scratch.db) cannot be used. " + refusal.afterwards;
}

// Expected on a start that pays nothing, and once per run: later visits in the same run show no
// toast.
const std::string GREETING = "Welcome back. Enjoy and have fun.";
// The 250 has to agree with the amount in the "Daily bonus" history rows and with the balances the
// tests expect, such as 40 + 250 = 290.
const std::string DAILY_TOAST =
    "Welcome back, you have just received 250 QX points, your daily reward.";

// The two spaces before the name are part of the compared text. An empty name is allowed and
// leaves the full stop directly after them.
std::string thanksFor(const std::string& name) {
    return "Thank you  " + name +
           ". You received 500 QX points. You will get 250 QX points everyday when you play.";
}

// With no store at all, the start creates both tables but puts no row in them; the player's row
// waits for the name entry. The "True" line in the log is the answer to whether this is a first
// run.
TEST_F(StartupTest, FirstStartShowsTheWelcomePanelAndNothingElse) {
    startHome();

    // The panel and the top-bar texts are shown and hidden by scale, 1 for shown and 0 for hidden,
    // so their visibility is read from the scale and not from the active flag.
    EXPECT_FLOAT_EQ(scaleOf("Canvas/WelcomePanel"), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextUserName"), 0.0f);
    EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextPoints"), 0.0f);
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "");
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(log.count("True"), 1u);
    EXPECT_EQ(number("select count(*) from sqlite_master where name in ('settings', 'log')"), 2);
    EXPECT_TRUE(settingsRows().empty());
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(CrossSceneClass::screenWidtch, 540);
}

// The names cover a plain one, one with a quote that would end an SQL string early if it were
// pasted in unescaped, and an empty one, which is accepted like the others.
TEST_F(StartupTest, NameEntryStoresThePlayerWithTheWelcomeBonus) {
    for (const std::string name : {"Ann", "O'Neil", ""}) {
        SCOPED_TRACE(name);
        // Marker and store both go, so each name is entered as a new player's; a store left from
        // the previous pass would already hold a player and bring up no welcome panel.
        std::filesystem::remove(data.path() / "oxipaparies.qx");
        std::filesystem::remove(dbFile());
        startHome();

        tap("Canvas/WelcomePanel/Window/InputName");
        typeText(name);
        tap("Canvas/WelcomePanel/Window/ButtonConfirm");

        EXPECT_EQ(settingsRows(), (std::vector<std::string>{name + "|2026/12/23|500"}));
        EXPECT_EQ(history(),
                  (std::vector<std::string>{"2026/12/23|10:00:00|500|0|First Time bonus"}));
        EXPECT_EQ(readBytes(data.path() / "oxipaparies.qx"), "paparies");
        EXPECT_EQ(toasts(), (std::vector<std::string>{thanksFor(name)}));
        EXPECT_EQ(text("Canvas/TopBar/TextUserName").text, name);
        EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "500");
        EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextUserName"), 1.0f);
        EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextPoints"), 1.0f);
        // A completed entry removes the panel from the scene, so the lookup gives null; scaling it
        // to 0 would not be enough here.
        EXPECT_EQ(scene().findPath("Canvas/WelcomePanel"), nullptr);
        // The copy in memory has to match the stored row, or the screen and later postings would
        // work from a different balance.
        EXPECT_EQ(controller().settingsScratch->amount, 500);
        EXPECT_EQ(controller().settingsScratch->lastLogin, "2026/12/23");
    }
}

TEST_F(StartupTest, WelcomeToastStaysForTheLongDuration) {
    startHome();
    tap("Canvas/WelcomePanel/Window/ButtonConfirm");
    // Checks half a second on either side of the limit: the toast is still up at DURATION_LONG -
    // 0.5 and gone at DURATION_LONG + 0.5.
    runSeconds(Toast::DURATION_LONG - 0.5f);
    EXPECT_EQ(toasts().size(), 1u);
    runSeconds(1.0f);
    EXPECT_TRUE(toasts().empty());
}

// The stored date equals today's, so nothing is paid and no history row is added; the greeting
// takes the place of the reward toast.
TEST_F(StartupTest, SecondStartOnTheSameDayGreetsOncePerRun) {
    seedPlayer("Ann", "2026/12/23", 500);
    startHome();

    EXPECT_EQ(toasts(), (std::vector<std::string>{GREETING}));
    EXPECT_TRUE(CrossSceneClass::alreadyBeenHomeScreen);
    EXPECT_EQ(text("Canvas/TopBar/TextUserName").text, "Ann");
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "500");
    EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextPoints"), 1.0f);
    EXPECT_EQ(scaleOf("Canvas/WelcomePanel"), 0.0f);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(log.count("False"), 1u);

    // Back from a ticket in the same run: the store is read again, no greeting.
    engine.scenes().loadSceneNow("Demo");
    // The balance is changed directly in the store, so 475 on the top bar can come only from a
    // fresh read and not from a value kept since the first visit.
    inspect::exec(dbFile(), "update settings set totalamount = 475");
    startHome();
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "475");
}

// The stored date is a day behind: 40 + 250 = 290, the date moves to today, and one history row
// records the payment. All three have to change together.
TEST_F(StartupTest, StartOnALaterDatePaysTheDailyReward) {
    seedPlayer("Bob", "2026/12/22", 40);
    startHome();

    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Bob|2026/12/23|290"}));
    EXPECT_EQ(history(), (std::vector<std::string>{"2026/12/23|10:00:00|250|0|Daily bonus"}));
    EXPECT_EQ(toasts(), (std::vector<std::string>{DAILY_TOAST}));
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "290");
    EXPECT_FALSE(CrossSceneClass::alreadyBeenHomeScreen);

    // The reward did not count as the greeting: the next visit of this run shows it, once.
    engine.scenes().loadSceneNow("Demo");
    startHome();
    EXPECT_EQ(toasts(), (std::vector<std::string>{GREETING}));
    EXPECT_EQ(history().size(), 1u);
    engine.scenes().loadSceneNow("Demo");
    startHome();
    EXPECT_TRUE(toasts().empty());
}

// The reward depends on the date being different, not later. Going from the 23rd back to the 20th
// pays 100 + 250 = 350, and the stored date moves back with the clock.
TEST_F(StartupTest, ClockSetBackStillPaysOnADifferentDate) {
    seedPlayer("Bob", "2026/12/23", 100);
    setClock("2026/12/20 23:59:58");
    startHome();

    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Bob|2026/12/20|350"}));
    EXPECT_EQ(history(), (std::vector<std::string>{"2026/12/20|23:59:58|250|0|Daily bonus"}));
}

// The thanks after the name entry does not use up the greeting, so the next visit still shows it.
// The history stays at one row, the welcome bonus, because the entry already stored today's date.
TEST_F(StartupTest, NameEntryThenReturningGreetsOnce) {
    startHome();
    tap("Canvas/WelcomePanel/Window/InputName");
    typeText("Ann");
    tap("Canvas/WelcomePanel/Window/ButtonConfirm");

    engine.scenes().loadSceneNow("Demo");
    startHome();
    EXPECT_EQ(toasts(), (std::vector<std::string>{GREETING}));
    EXPECT_EQ(history().size(), 1u);
}

// The store, not the marker, says who is new: a marker can outlive its store, be deleted, or
// fail to be written.
TEST_F(StartupTest, TheStoreDecidesWhatAFirstRunIs) {
    // What is at the store's path before the start: no file, an empty file, a database with its
    // tables but no settings row, or one that holds a player.
    enum class Store { Missing, ZeroBytes, NoRow, Player };
    // Folder puts a directory where the marker file belongs, so the path exists but cannot be read
    // or written as a file.
    enum class Marker { Missing, Written, Folder };
    // One combination of store and marker; firstRun is the answer the start has to reach from the
    // store alone.
    struct Case {
        const char* label;
        Store store;
        Marker marker;
        bool firstRun;
    };
    const Case cases[] = {
        {"marker, empty settings table", Store::NoRow, Marker::Written, true},
        {"marker, 0-byte store", Store::ZeroBytes, Marker::Written, true},
        {"marker, no store", Store::Missing, Marker::Written, true},
        {"player, marker deleted", Store::Player, Marker::Missing, false},
        {"player, marker path is a folder", Store::Player, Marker::Folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The scene is unloaded before its data folder is deleted. The reset makes every case a
        // new run; without it the second case with a player would get no greeting, since the first
        // had already shown it.
        engine.scenes().unload();
        CrossSceneClass::reset();
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        if (c.store == Store::ZeroBytes) {
            // Opening the stream creates the file, and as nothing is written to it, it stays at 0
            // bytes.
            std::ofstream(dbFile()).flush();
        } else if (c.store == Store::NoRow) {
            // The temporary creates the tables and is destroyed at the end of the statement, so
            // the store is closed again before the home scene opens it.
            Database(data.str(), true);
        } else if (c.store == Store::Player) {
            seedPlayer("Bob", "2026/12/23", 40);
            // Clears the path so that c.marker alone decides what is there. A file left behind
            // would also stop the folder from being created in the last case.
            std::filesystem::remove(data.path() / "oxipaparies.qx");
        }
        if (c.marker == Marker::Written) {
            writeMarker();
        } else if (c.marker == Marker::Folder) {
            std::filesystem::create_directories(data.path() / "oxipaparies.qx");
        }
        // Cleared after the setup, so the count of one below covers this start and nothing
        // earlier.
        log.clear();
        startHome();

        EXPECT_EQ(log.count(c.firstRun ? "True" : "False"), 1u);
        EXPECT_FLOAT_EQ(scaleOf("Canvas/WelcomePanel"), c.firstRun ? 1.0f : 0.0f);
        if (!c.firstRun) {
            EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Bob|2026/12/23|40"}));
            EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "40");
            EXPECT_EQ(toasts(), (std::vector<std::string>{GREETING}));
            continue;
        }
        // Nothing is paid before the name: no daily reward into a store without a player.
        EXPECT_TRUE(settingsRows().empty());
        EXPECT_TRUE(history().empty());
        EXPECT_TRUE(toasts().empty());
        tap("Canvas/WelcomePanel/Window/InputName");
        typeText("Ann");
        tap("Canvas/WelcomePanel/Window/ButtonConfirm");
        EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/23|500"}));
        EXPECT_EQ(history(),
                  (std::vector<std::string>{"2026/12/23|10:00:00|500|0|First Time bonus"}));
        EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "500");
    }
}

// A folder at the marker's path makes the marker write fail. The entry is still kept, because the
// player is recognised by the store; the failure goes to the log and the player sees the usual
// thanks.
TEST_F(StartupTest, NameEntryWithAMarkerThatCannotBeWrittenStillCompletes) {
    std::filesystem::create_directories(data.path() / "oxipaparies.qx");
    startHome();
    tap("Canvas/WelcomePanel/Window/InputName");
    typeText("Ann");
    tap("Canvas/WelcomePanel/Window/ButtonConfirm");

    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/23|500"}));
    EXPECT_TRUE(log.contains("The first-run marker was not written"));
    EXPECT_EQ(scene().findPath("Canvas/WelcomePanel"), nullptr);
    EXPECT_EQ(toasts(), (std::vector<std::string>{thanksFor("Ann")}));
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "500");

    // The next start knows the player from the store: no panel, no second bonus.
    engine.scenes().unload();
    startHome();
    EXPECT_FLOAT_EQ(scaleOf("Canvas/WelcomePanel"), 0.0f);
    EXPECT_EQ(number("select count(*) from log"), 1);
}

// The reward is three writes: balance, date and history row. Refusing the last shows that the two
// before it are undone, so the row stays at 40 and 2026/12/22 instead of 290 and today.
TEST_F(StartupTest, DailyRewardThatCannotBeStoredIsToldAndPaidOnceOnTheNextVisit) {
    // Each write of the reward refused in turn: the first, the middle and the last.
    for (const std::string event : {"update of totalamount on settings",
                                    "update of lastlogindate on settings", "insert on log"}) {
        SCOPED_TRACE(event);
        std::filesystem::remove(dbFile());
        CrossSceneClass::reset();
        log.clear();
        seedPlayer("Bob", "2026/12/22", 40);
        inspect::refuseWrites(dbFile(), event);
        startHome();

        // Nothing half-written, nothing announced; the stored name and balance are shown.
        EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Bob|2026/12/22|40"}));
        EXPECT_TRUE(history().empty());
        EXPECT_EQ(toasts(), (std::vector<std::string>{refusedByTrigger(DAILY_REWARD_NOT_SAVED)}));
        EXPECT_EQ(text("Canvas/TopBar/TextUserName").text, "Bob");
        EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "40");
        EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextPoints"), 1.0f);
        EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextUserName"), 1.0f);
        // The amount in memory must fall back with the store; if it stayed at 290, the game would
        // go on with points that were not saved.
        EXPECT_EQ(controller().settingsScratch->amount, 40);
        EXPECT_TRUE(log.contains("The daily reward was not saved"));
        EXPECT_TRUE(log.contains("disk I/O error"));

        // The store works again: the next visit pays, and only that one.
        inspect::exec(dbFile(), "drop trigger refuse");
        engine.scenes().loadSceneNow("Demo");
        startHome();
        EXPECT_EQ(toasts(), (std::vector<std::string>{DAILY_TOAST}));
        EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "290");
        engine.scenes().loadSceneNow("Demo");
        startHome();
        EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Bob|2026/12/23|290"}));
        EXPECT_EQ(history(), (std::vector<std::string>{"2026/12/23|10:00:00|250|0|Daily bonus"}));
    }
}

// The entry writes a settings row and a history row. Refusing either must leave neither, or the
// store would hold a player without a bonus or a bonus without a player.
TEST_F(StartupTest, NameEntryThatCannotBeStoredIsToldAndKeepsTheWelcomePanel) {
    for (const std::string event : {"insert on settings", "insert on log"}) {
        SCOPED_TRACE(event);
        std::filesystem::remove(dbFile());
        std::filesystem::remove(data.path() / "oxipaparies.qx");
        CrossSceneClass::reset();
        log.clear();
        startHome();
        // The refusal is set up after the start because the store was just deleted; its tables
        // exist again once startHome has created them.
        inspect::refuseWrites(dbFile(), event);
        tap("Canvas/WelcomePanel/Window/InputName");
        typeText("Ann");
        tap("Canvas/WelcomePanel/Window/ButtonConfirm");

        EXPECT_TRUE(settingsRows().empty());
        EXPECT_TRUE(history().empty());
        // The marker follows a stored entry, so a refused one leaves no marker behind.
        EXPECT_FALSE(std::filesystem::exists(data.path() / "oxipaparies.qx"));
        EXPECT_NE(scene().findPath("Canvas/WelcomePanel"), nullptr);
        EXPECT_FLOAT_EQ(scaleOf("Canvas/WelcomePanel"), 1.0f);
        EXPECT_EQ(toasts(), (std::vector<std::string>{refusedByTrigger(WELCOME_NOT_SAVED)}));
        EXPECT_EQ(controller().settingsScratch->amount, 0);
        EXPECT_TRUE(log.contains("The name entry was not saved"));

        // Once the store works again the same panel completes the entry, paying once.
        inspect::exec(dbFile(), "drop trigger refuse");
        // Waits until the refusal toast has gone, so that the check below finds the thanks alone.
        runSeconds(Toast::DURATION_LONG + 0.1f);
        // The name is not typed again: the panel kept "Ann" in its field, and confirming once more
        // stores it.
        tap("Canvas/WelcomePanel/Window/ButtonConfirm");
        EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/23|500"}));
        EXPECT_EQ(rows("select amountp || '|' || amountn || '|' || info from log"),
                  (std::vector<std::string>{"500|0|First Time bonus"}));
        EXPECT_EQ(toasts(), (std::vector<std::string>{thanksFor("Ann")}));
        EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "500");
        EXPECT_TRUE(std::filesystem::exists(data.path() / "oxipaparies.qx"));
    }
}

// What the notice of a store that cannot be used says, if it is up.
std::string storeNotice(engine::Scene& scene) {
    // Gives an empty string when the label is missing or hidden, so a test that expects the
    // notice's wording fails in both cases without touching a null object.
    engine::SceneObject* label = scene.findPath("Canvas/StoreErrorNotice/Label");
    return label != nullptr && label->activeInHierarchy()
               ? label->getComponent<engine::Text>()->text
               : std::string();
}

// A store the game cannot use is told to the player with the reason, and nothing is written
// into it: no welcome panel, no reward, and the buy buttons say why they refuse.
TEST_F(StartupTest, AStoreThatCannotBeUsedIsToldAndLeftAsItWas) {
    // The fixed seed gives the same 4096 bytes on each run, so a failure can be repeated.
    std::mt19937 bytes(7u);
    std::string garbage(4096, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(bytes() & 0xFF);
    }
    // make prepares the unusable store. reason is the text that both the notice and the buy
    // button's toast have to contain, word for word.
    struct Case {
        const char* label;
        std::function<void()> make;
        std::string reason;
    };
    // Returns a function that seeds a player and then overwrites the balance. The value goes into
    // the SQL as it stands, so "'abc'" is stored as text and the others as integers. 2147483648 is
    // the first number above the largest balance, 2147483647.
    const auto withBalance = [this](const char* value) {
        return [this, value] {
            seedPlayer("Bob", "2026/12/22", 40);
            inspect::exec(dbFile(), std::string("update settings set totalamount = ") + value);
        };
    };
    const Case cases[] = {
        {"random bytes", [&] { std::ofstream(dbFile(), std::ios::binary) << garbage; },
         "the save file (scratch.db) is damaged or is not a save file"},
        {"a folder in its place", [this] { std::filesystem::create_directories(dbFile()); },
         "the save file (scratch.db) cannot be opened; something else may be in its place"},
        {"balance 'abc'", withBalance("'abc'"),
         "the stored balance ('abc') is not one the game can hold"},
        {"balance 2^31", withBalance("2147483648"),
         "the stored balance ('2147483648') is not one the game can hold"},
        {"balance 2^63-1", withBalance("9223372036854775807"),
         "the stored balance ('9223372036854775807') is not one the game can hold"},
        // Not a new player: a name entry would pay a second welcome bonus over that history.
        {"a history but no settings row",
         [this] {
             seedPlayer("Bob", "2026/12/22", 1155);
             // Adds a history row and then deletes the player, leaving 1155 points on record with
             // no one to own them.
             inspect::exec(dbFile(), "insert into log (datelog, timelog, amountp, amountn, info) "
                                     "values ('2026/12/20', '10:00:00', 1155, 0, 'x'); "
                                     "delete from settings");
         },
         HISTORY_WITHOUT_PLAYER},
        // Every balance write would go to both.
        {"two settings rows",
         [this] {
             seedPlayer("Bob", "2026/12/22", 40);
             inspect::exec(dbFile(), "insert into settings values ('Eve', '2026/12/22', 900)");
         },
         MORE_THAN_ONE_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine.scenes().unload();
        CrossSceneClass::reset();
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        c.make();
        // A folder has no bytes to compare, so its case keeps an empty string here and skips the
        // comparison at the end.
        const std::string before =
            std::filesystem::is_regular_file(dbFile()) ? readBytes(dbFile()) : std::string();
        log.clear();
        startHome();

        EXPECT_EQ(storeNotice(scene()), "Your saved points cannot be used: " + c.reason +
                                            ". Nothing has been changed; tickets and rewards wait "
                                            "until this is put right.");
        EXPECT_TRUE(log.contains("The player store cannot be used"));
        // The welcome panel must stay hidden: an entry made there would write into a store the
        // game has just refused. The balance is hidden too, as there is no valid one to show.
        EXPECT_FLOAT_EQ(scaleOf("Canvas/WelcomePanel"), 0.0f);
        EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextPoints"), 0.0f);
        EXPECT_TRUE(toasts().empty());

        tap("Canvas/ButtonMillion");
        EXPECT_EQ(toasts(),
                  (std::vector<std::string>{"Tickets cannot be bought now: " + c.reason + "."}));
        // Gives a scene change two frames to take effect, so still being in "Home" shows that the
        // refused button did not start a ticket.
        runFrames(2);
        EXPECT_EQ(scene().name(), "Home");
        if (!before.empty()) {
            EXPECT_EQ(readBytes(dbFile()), before);
        }

        // The game goes on: the other buttons still work.
        tap("Canvas/ButtonInfo");
        EXPECT_TRUE(object("Canvas/PanelInfo").activeSelf());
    }
}

// The marker is written as a new file: a link planted in its place is replaced, and whatever
// it pointed at is left alone.
TEST_F(StartupTest, TheFirstRunMarkerIsNeverWrittenThroughALink) {
    const enginetest::TempDir elsewhere;
    elsewhere.write("precious.txt", "the player's own file");
    // The link is in place before the start. The welcome panel still comes up, since the missing
    // player decides that and not the marker.
    std::filesystem::create_symlink(elsewhere / "precious.txt", data.path() / "oxipaparies.qx");
    startHome();
    tap("Canvas/WelcomePanel/Window/InputName");
    typeText("Ann");
    tap("Canvas/WelcomePanel/Window/ButtonConfirm");

    EXPECT_EQ(elsewhere.read("precious.txt"), "the player's own file");
    EXPECT_FALSE(std::filesystem::is_symlink(data.path() / "oxipaparies.qx"));
    EXPECT_EQ(readBytes(data.path() / "oxipaparies.qx"), "paparies");
    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/23|500"}));
    // Nothing but the marker and the store's own files is left in the data folder.
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        // The leading dot matters: the marker itself, oxipaparies.qx, does not contain
        // ".oxipaparies", while a leftover work file with a dot before the name does.
        EXPECT_EQ(entry.path().filename().string().find(".oxipaparies"), std::string::npos)
            << entry.path();
    }
}

// A daily reward that would pass 2^31-1 is refused with a word, and the home screen comes up
// as on any other day: name, balance, and the ticket still in play to resume.
TEST_F(StartupTest, ADailyRewardTheBalanceCannotHoldIsToldAndTheStartGoesOn) {
    // The ticket costs 25, which leaves 2147483600 - 25 = 2147483575. Adding 250 would give
    // 2147483825, which is 178 above the limit of 2147483647.
    seedPlayer("Ann", "2026/12/22", 2147483600);
    {
        // The block closes this connection before startHome opens the store.
        Database db(data.str(), true);
        postTicketBought(db, 2147483575, 25, "You bought new Scratch Game - Million Game",
                         "million", "2026/12/22", "09:00:00");
    }
    startHome();

    EXPECT_EQ(toasts(), (std::vector<std::string>{DAILY_REWARD_TOO_LARGE}));
    EXPECT_EQ(text("Canvas/TopBar/TextUserName").text, "Ann");
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "2147483575");
    EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextPoints"), 1.0f);
    EXPECT_TRUE(object("Canvas/ButtonResume").activeSelf());
    // The date stays at 2026/12/22 along with the balance, so the refused reward is not recorded
    // as received.
    EXPECT_EQ(settingsRows(), (std::vector<std::string>{"Ann|2026/12/22|2147483575"}));
    EXPECT_EQ(number("select count(*) from log where info = 'Daily bonus'"), 0);
    EXPECT_TRUE(log.contains("The daily reward was refused"));
}

// The clock set back and forth between two dates pays one reward on each, never a second one
// on the same date.
TEST_F(StartupTest, OneDailyRewardACalendarDateWhateverTheClockDid) {
    // The balance goes from 100 to 350 on the 5th and to 600 on the 4th. On the third visit the
    // stored date is the 4th and the clock says the 5th, so comparing those two alone would pay
    // again; the reward already in the history has to prevent it.
    seedPlayer("Bob", "2026/12/04", 100);
    const char* visits[] = {"2026/12/05 10:00:00", "2026/12/04 10:00:00", "2026/12/05 11:00:00",
                            "2026/12/04 11:00:00"};
    std::vector<std::vector<std::string>> told;
    for (const char* when : visits) {
        engine.scenes().unload();
        // Each visit is a run of its own, which is why the third and the fourth both greet.
        CrossSceneClass::reset();
        setClock(when);
        startHome();
        told.push_back(toasts());
    }
    EXPECT_EQ(history(), (std::vector<std::string>{"2026/12/05|10:00:00|250|0|Daily bonus",
                                                   "2026/12/04|10:00:00|250|0|Daily bonus"}));
    EXPECT_EQ(number("select totalamount from settings"), 600);
    EXPECT_EQ(told, (std::vector<std::vector<std::string>>{
                        {DAILY_TOAST}, {DAILY_TOAST}, {GREETING}, {GREETING}}));
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "600");
}

TEST_F(StartupTest, ReadOnlyDataFolderEndsTheStartWithTheErrorLogged) {
    const enginetest::ReadOnlyPath readOnly(data.path());
    // Some accounts, such as root, can write despite the permissions. The refusal cannot be
    // produced there, so the test is skipped instead of failing.
    if (readOnly.writable()) {
        GTEST_SKIP() << "cannot make a folder read-only for this user";
    }
    startHome();

    // Position 0 means the notice begins with these words; an absent notice gives an empty string,
    // where find returns npos and the check fails. The reason after the colon is left open.
    EXPECT_EQ(storeNotice(scene()).find("Your saved points cannot be used: "), 0u);
    EXPECT_FALSE(std::filesystem::exists(dbFile()));
    EXPECT_FLOAT_EQ(scaleOf("Canvas/WelcomePanel"), 0.0f);
    runFrames(10);
    tap("Canvas/ButtonInfo");
    EXPECT_TRUE(object("Canvas/PanelInfo").activeSelf());
}

TEST_F(StartupTest, ReadOnlyDataFolderRefusesTheDailyRewardWholly) {
    seedPlayer("Bob", "2026/12/22", 40);
    const std::filesystem::path wal = data.path() / "scratch.db-wal"; // where postings land
    // Both files are read as one string, so a write that reached just the log file would be
    // noticed as well.
    const std::string before = readBytes(dbFile()) + readBytes(wal);
    // The store's log files stay beside it from one run to the next, so the file itself is
    // taken too: a folder alone would still let them be written.
    const enginetest::ReadOnlyPath readOnly(data.path());
    // Taken after the seeding, which itself needs to write to the store.
    const enginetest::ReadOnlyPath readOnlyStore(dbFile());
    if (readOnly.writable() || readOnlyStore.writable()) {
        GTEST_SKIP() << "cannot make a folder read-only for this user";
    }
    startHome();

    // A real I/O refusal (the file cannot be written): told, shown as stored, nothing written.
    EXPECT_TRUE(log.contains("The daily reward was not saved"));
    EXPECT_EQ(readBytes(dbFile()) + readBytes(wal), before);
    EXPECT_EQ(toasts().size(), 1u);
    // Checks how the toast begins and leaves the cause open; a search that may match only at
    // position 0 is a prefix test.
    EXPECT_EQ(toasts().at(0).rfind(DAILY_REWARD_NOT_SAVED.notDone + ": ", 0), 0u);
    EXPECT_EQ(text("Canvas/TopBar/TextPoints").text, "40");
    EXPECT_FLOAT_EQ(scaleOf("Canvas/TopBar/TextPoints"), 1.0f);
}

// These panels are switched by their active flag, unlike the welcome panel, which is switched by
// scale. The exit button opens a question, and the quit request comes from the button inside it.
TEST_F(StartupTest, InfoPanelOpensAndClosesAndExitAsksToQuit) {
    seedPlayer("Ann", "2026/12/23", 500);
    startHome();
    EXPECT_FALSE(object("Canvas/PanelInfo").activeSelf());

    tap("Canvas/ButtonInfo");
    EXPECT_TRUE(object("Canvas/PanelInfo").activeSelf());
    tap("Canvas/PanelInfo/Window/ButtonClose");
    EXPECT_FALSE(object("Canvas/PanelInfo").activeSelf());

    EXPECT_FALSE(engine.device().quitRequested());
    tap("Canvas/TopBar/ButtonExit");
    EXPECT_FALSE(engine.device().quitRequested()) << "the X asks first";
    EXPECT_TRUE(object("Canvas/QuitPanel").activeSelf());
    tap("Canvas/QuitPanel/Window/ButtonQuit");
    EXPECT_TRUE(engine.device().quitRequested());
}

TEST_F(StartupTest, SocialNetworkStartsOnceAndItsHideCallbackStopsGameTime) {
    startHome();
    EXPECT_EQ(social->count(engine::SocialCallKind::Init), 1u);
    EXPECT_EQ(social->count(engine::SocialCallKind::ActivateApp), 1u);

    // The argument says whether the game is showing: false stops game time and true starts it
    // again. The call is queued, so a frame has to run before its effect can be seen.
    social->queueHide(false);
    runFrames(1);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
    social->queueHide(true);
    runFrames(1);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);

    // Entering the home scene again only reports the app start.
    engine.scenes().loadSceneNow("Demo");
    startHome();
    // Init stays at one for the whole run, while ActivateApp is reported on each entry and so
    // reaches two.
    EXPECT_EQ(social->count(engine::SocialCallKind::Init), 1u);
    EXPECT_EQ(social->count(engine::SocialCallKind::ActivateApp), 2u);
}

TEST_F(StartupTest, SocialNetworkThatDoesNotStartIsLogged) {
    // Queued before the start because the home scene starts the network as it comes up; a result
    // queued later would miss that call.
    social->queueInitResult(false);
    startHome();

    // The app start is reported after a successful start of the network, so a failed one must
    // leave this count at zero.
    EXPECT_EQ(social->count(engine::SocialCallKind::ActivateApp), 0u);
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Error && l.text == "Couldnt Initialize";
    }));
    // The social controls keep what the scene gave them.
    EXPECT_EQ(text("Canvas/GetPointsPanel/Window/ButtonFBLogin/Text").text, "FB Login");
}

} // namespace
