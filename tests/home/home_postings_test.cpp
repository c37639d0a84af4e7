/*
 * Checks that each home posting writes its rows in a set order and either completely or not at
 * all, using a real database file. The fixture stores one player with 100 points and adds triggers
 * that note the writes in an audit table. Tests call a posting through db, then read settings,
 * history and audit back by file path. Most postings are given the new balance together with the
 * change, so the balance they started from can be worked out and compared with the stored one.
 */
#include "home/HomePostings.h"

#include "platform/core/Log.h"
#include "player/StoreError.h"
#include "player/StoreQueries.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A store that notes every write in an audit table, so the order of a posting's writes shows.
class HomePostingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setSdlOutput(false);
        db.insertRecord(Database::TABLE_SETTINGS,
                        {{Database::SETTINGS_USER, "Ann"},
                         {Database::SETTINGS_LAST_LOGIN_DATE, "2026/12/22"},
                         {Database::SETTINGS_TOTAL_AMOUNT, "100"}});
        // The triggers come after the player's row, so the audit starts empty. Their inserts
        // belong to the same transaction as the write that fired them, so a posting rolled back
        // takes its audit rows along. The two update triggers fire when their column is named in
        // an update, even if its value stays the same.
        inspect::exec(folder.dbFile(), R"(
            create table audit (seq integer primary key autoincrement, what text);
            create trigger a1 after insert on settings begin insert into audit(what) values ('settings row'); end;
            create trigger a2 after update of totalamount on settings begin insert into audit(what) values ('balance'); end;
            create trigger a3 after update of lastlogindate on settings begin insert into audit(what) values ('last login'); end;
            create trigger a4 after insert on log begin insert into audit(what) values ('history row'); end;
            create trigger a5 after insert on ticket begin insert into audit(what) values ('ticket in play'); end;)");
    }
    std::vector<std::string> audit() {
        return inspect::strings(folder.dbFile(), "select what from audit order by seq");
    }
    std::vector<std::string> settings() {
        return inspect::strings(folder.dbFile(), "select user || '|' || lastlogindate || '|' || "
                                                 "totalamount from settings");
    }
    // Each row reads date, time, points gained, points spent and text, so a purchase for 25 shows
    // as 0|25.
    std::vector<std::string> history() {
        return inspect::strings(folder.dbFile(),
                                "select datelog || '|' || timelog || '|' || amountp || '|' || "
                                "amountn || '|' || info from log order by id");
    }

    // Must stay above db: members are built in this order and destroyed in reverse, so the folder
    // exists before the store is opened and outlives it.
    enginetest::TempDir folder;
    Database db{folder.str(), true};
};

TEST_F(HomePostingsTest, EachPostingWritesInItsOwnOrder) {
    struct Case {
        const char* label;
        std::function<void(Database&)> post;
        std::vector<std::string> order;
        std::vector<std::string> history;
    };
    const Case cases[] = {
        {"daily reward",
         [](Database& d) { postDailyReward(d, 350, "2026/12/23", "10:00:02"); },
         {"balance", "last login", "history row"},
         {"2026/12/23|10:00:02|250|0|Daily bonus"}},
        {"ticket bought",
         [](Database& d) {
             // 75 is the balance after the purchase and 25 the price, so the posting starts from
             // 75 + 25 = 100.
             postTicketBought(d, 75, 25, "You bought new Scratch Game - Million Game", "million",
                              "2026/12/23", "10:00:03");
         },
         {"history row", "balance", "ticket in play"},
         {"2026/12/23|10:00:03|0|25|You bought new Scratch Game - Million Game"}},
        {"reward",
         [](Database& d) {
             // Here the change is added: 125 after gaining 25 also starts from 100.
             postReward(d, 125, 25, "You posted to your wall", "2026/12/23", "10:00:04");
         },
         {"balance", "history row"},
         {"2026/12/23|10:00:04|25|0|You posted to your wall"}},
        // Last: it needs a store without a player.
        {"welcome bonus",
         [](Database& d) { postWelcomeBonus(d, "Zoe", "2026/12/23", "10:00:01"); },
         {"settings row", "history row"},
         {"2026/12/23|10:00:01|500|0|First Time bonus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The welcome bonus is for a store without a player.
        const bool welcome = c.order.front() == "settings row";
        // Brings the store back to 100 points and an empty history before each case. The audit is
        // cleared after the balance update, because that update fires a trigger itself and would
        // leave a stray balance entry.
        inspect::exec(folder.dbFile(),
                      std::string(welcome ? "delete from settings;" : "") +
                          "delete from settings where user = 'Zoe'; "
                          "update settings set totalamount = 100; delete from audit; "
                          "delete from log;");
        c.post(db);
        EXPECT_EQ(audit(), c.order);
        EXPECT_EQ(history(), c.history);
    }
}

TEST_F(HomePostingsTest, DailyRewardSetsBalanceAndDateOfTheRow) {
    postDailyReward(db, 350, "2026/12/23", "10:00:00");
    EXPECT_EQ(settings(), (std::vector<std::string>{"Ann|2026/12/23|350"}));
}

TEST_F(HomePostingsTest, RefusedLastWriteTakesTheEarlierOnesWithIt) {
    struct Case {
        const char* label;
        // The statement kind and table to refuse. For the ticket this is the balance update, the
        // second of its three writes, which fails once the history row has gone in; for the other
        // two it is the final history row.
        const char* refused;
        std::function<void(Database&)> post;
    };
    const Case cases[] = {
        {"daily reward", "insert on log",
         [](Database& d) { postDailyReward(d, 350, "2026/12/23", "10:00:00"); }},
        {"ticket bought", "update on settings",
         [](Database& d) {
             postTicketBought(d, 75, 25, "x", "million", "2026/12/23", "10:00:00");
         }},
        {"reward", "insert on log",
         [](Database& d) { postReward(d, 125, 25, "x", "2026/12/23", "10:00:00"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        inspect::refuseWrites(folder.dbFile(), c.refused, "disk full");
        EXPECT_THROW(c.post(db), StoreError);
        // For the daily reward both the balance and the login date had been written before the
        // refusal, so both have to return to their old values.
        EXPECT_EQ(settings(), (std::vector<std::string>{"Ann|2026/12/22|100"}));
        EXPECT_TRUE(history().empty());
        EXPECT_TRUE(audit().empty());
        // Removed before the next case, which installs its own refusal under the same trigger
        // name.
        inspect::exec(folder.dbFile(), "drop trigger refuse");
    }
}

// Another copy of the game (or anything else) changed the balance after this one read it: a
// posting worked out from the old balance would write over that change, so it is refused whole.
TEST_F(HomePostingsTest, APostingFromABalanceTheStoreNoLongerHoldsIsRefused) {
    struct Case {
        const char* label;
        std::function<void(Database&)> post;
    };
    // All four work from 100: 350 - 250, 75 + 25, 125 - 25 and 150 - 50.
    const Case cases[] = {
        {"daily reward", [](Database& d) { postDailyReward(d, 350, "2026/12/23", "10:00:00"); }},
        {"ticket bought",
         [](Database& d) {
             postTicketBought(d, 75, 25, "x", "million", "2026/12/23", "10:00:00");
         }},
        {"reward", [](Database& d) { postReward(d, 125, 25, "x", "2026/12/23", "10:00:00"); }},
        {"ticket won",
         [](Database& d) {
             postTicketWon(d, 150, 50, "x", std::nullopt, "2026/12/23", "10:00:00");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every posting above starts from 100; the store moved on to 130.
        inspect::exec(folder.dbFile(), "update settings set totalamount = 130; delete from audit");
        // Caught by hand because the wording is checked too; a posting that goes through is
        // reported as a failure and the loop carries on.
        try {
            c.post(db);
            ADD_FAILURE() << "posted over a balance it never read";
        } catch (const StoredValueError& error) {
            EXPECT_EQ(error.reason(), "the saved balance was changed outside this game (is it "
                                      "running twice?)");
            // The full message names both balances, the 130 found and the 100 the posting was
            // worked out from.
            EXPECT_NE(std::string(error.what()).find("'130' is not the 100"), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(settings(), (std::vector<std::string>{"Ann|2026/12/22|130"}));
        EXPECT_TRUE(history().empty());
        EXPECT_TRUE(audit().empty());
    }
    // Two settings rows: whose balance it is cannot be told, so nothing is posted.
    inspect::exec(folder.dbFile(), "update settings set totalamount = 100; insert into settings "
                                   "values ('Bob', '2026/12/22', 100); delete from audit");
    // Both rows now hold the expected 100, so a comparison of balances alone would let these
    // through; it is the second row that must stop them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + ", two settings rows");
        EXPECT_THROW(c.post(db), StoredValueError);
        EXPECT_TRUE(history().empty());
        EXPECT_TRUE(audit().empty());
    }
}

// The clock went back and forth: one daily reward a calendar date, whatever the stored last
// login says.
TEST_F(HomePostingsTest, TheDailyRewardIsPaidOnceADate) {
    EXPECT_TRUE(postDailyReward(db, 350, "2026/12/23", "10:00:00"));
    // Turns the stored login date back, so going by that date a second reward would be due; only
    // the history still shows that 2026/12/23 was paid.
    inspect::exec(folder.dbFile(), "update settings set lastlogindate = '2026/12/22'");
    // Refused with a false result, not an exception, although 600 = 350 + 250 fits the stored
    // balance.
    EXPECT_FALSE(postDailyReward(db, 600, "2026/12/23", "11:00:00"));
    EXPECT_EQ(settings(), (std::vector<std::string>{"Ann|2026/12/22|350"}));
    EXPECT_EQ(history(), (std::vector<std::string>{"2026/12/23|10:00:00|250|0|Daily bonus"}));
    // Another date is paid as ever.
    EXPECT_TRUE(postDailyReward(db, 600, "2026/12/22", "11:00:00"));
    // An earlier date that has no reward yet counts as unpaid, so the history now has one row for
    // each of the two dates.
    EXPECT_EQ(history().size(), 2u);
}

TEST_F(HomePostingsTest, RefusedWelcomeBonusLeavesTheNewStoreEmpty) {
    inspect::exec(folder.dbFile(), "delete from settings; delete from audit;");
    // The history row is the second write of the welcome bonus, so the new settings row is already
    // in when this refusal strikes and must be taken out again.
    inspect::refuseWrites(folder.dbFile(), "insert on log", "disk full");
    EXPECT_THROW(postWelcomeBonus(db, "Zoe", "2026/12/23", "10:00:00"), StoreError);
    EXPECT_TRUE(settings().empty());
    EXPECT_TRUE(history().empty());
    EXPECT_TRUE(audit().empty());
}

TEST_F(HomePostingsTest, WelcomeBonusIsNeverPaidIntoAHistoryWithoutItsPlayer) {
    inspect::exec(folder.dbFile(), "delete from settings; insert into log (datelog, timelog, "
                                   "amountp, amountn, info) values ('2026/12/20', '10:00:00', "
                                   "500, 0, 'First Time bonus'); delete from audit");
    // A history without a settings row means the player's record was lost, not that the store is
    // new, so the bonus is refused as a bad stored value.
    EXPECT_THROW(postWelcomeBonus(db, "Zoe", "2026/12/23", "10:00:00"), StoredValueError);
    EXPECT_TRUE(settings().empty());
    // Only the old bonus row remains; no second one was added.
    EXPECT_EQ(history().size(), 1u);
    EXPECT_TRUE(audit().empty());
}

TEST_F(HomePostingsTest, WelcomeBonusIsNeverPaidToAStoredPlayer) {
    // Another start, or a kill between the store and the marker, must not pay it twice.
    EXPECT_THROW(postWelcomeBonus(db, "Zoe", "2026/12/23", "10:00:00"), std::logic_error);
    // Ann keeps her date and her 100 points, and no row for Zoe appears beside hers.
    EXPECT_EQ(settings(), (std::vector<std::string>{"Ann|2026/12/22|100"}));
    EXPECT_TRUE(history().empty());
    EXPECT_TRUE(audit().empty());
}

} // namespace
