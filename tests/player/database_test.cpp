#include "player/Database.h"

#include "StoreInspection.h"
#include "TempFolder.h"
#include "platform/core/Log.h"
#include "player/StoreError.h"

#include <gtest/gtest.h>

#include <optional>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setSdlOutput(false); }

    // A store whose tables exist, as the home scene leaves it.
    Database createdStore() { return Database(folder.str(), true); }

    void insertSettings(Database& db, const std::string& user, const std::string& date,
                        const std::string& amount) {
        db.insertRecord(Database::TABLE_SETTINGS, {{Database::SETTINGS_USER, user},
                                                   {Database::SETTINGS_LAST_LOGIN_DATE, date},
                                                   {Database::SETTINGS_TOTAL_AMOUNT, amount}});
    }

    // Every operation must leave the file free: an exclusive lock only succeeds when no
    // connection or unfinished statement of the store is left behind.
    void expectFileReleased() {
        SQLite::Database other(folder.dbFile().string(), SQLite::OPEN_READWRITE);
        EXPECT_NO_THROW(other.exec("begin exclusive; commit;"));
    }

    TempFolder folder;
};

TEST_F(DatabaseTest, ConnectionStringNamesScratchDbInsideTheDataFolder) {
    const Database db(folder.str(), false);
    EXPECT_EQ(db.getDbPath(), "URI=file:" + folder.str() + "/scratch.db");
}

TEST_F(DatabaseTest, ConstructingWithoutCreateTouchesNoFile) {
    const Database db(folder.str(), false);
    EXPECT_FALSE(std::filesystem::exists(folder.dbFile()));
}

TEST_F(DatabaseTest, CreateMakesBothTablesEmptyWithTheirColumnsInOrder) {
    engine::LogCapture log;
    createdStore();

    ASSERT_TRUE(std::filesystem::exists(folder.dbFile()));
    EXPECT_EQ(inspect::strings(folder.dbFile(),
                               "select sql from sqlite_master where name in ('settings','log') "
                               "order by name desc"),
              (std::vector<std::string>{
                  "CREATE TABLE 'settings' (user TEXT,lastlogindate TEXT,totalamount INTEGER )",
                  "CREATE TABLE 'log' (id INTEGER PRIMARY KEY AUTOINCREMENT, datelog TEXT,"
                  "timelog TEXT,amountp INTEGER,amountn INTEGER,info TEXT)"}));
    EXPECT_EQ(inspect::strings(folder.dbFile(), "select name from pragma_table_info('settings')"),
              (std::vector<std::string>{"user", "lastlogindate", "totalamount"}));
    EXPECT_EQ(inspect::strings(folder.dbFile(), "select name from pragma_table_info('log')"),
              (std::vector<std::string>{"id", "datelog", "timelog", "amountp", "amountn", "info"}));
    EXPECT_EQ(inspect::number(folder.dbFile(), "select count(*) from settings"), 0);
    EXPECT_EQ(inspect::number(folder.dbFile(), "select count(*) from log"), 0);

    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Create Schema : 0", "Create schema : 0"}));
    expectFileReleased();
}

TEST_F(DatabaseTest, CreatingAgainKeepsTheRows) {
    Database first = createdStore();
    insertSettings(first, "Ann", "2024/05/01", "500");
    first.insertRecord(Database::TABLE_LOG,
                       {{Database::LOG_DATE, "2024/05/01"}, {Database::LOG_INFO, "x"}});

    const Database second = createdStore();

    EXPECT_EQ(second.getSettings().name, "Ann");
    EXPECT_EQ(second.GetAllLog().size(), 1u);
}

TEST_F(DatabaseTest, ReadsBeforeAnyTableExistsFailWithTheMissingTable) {
    const Database db(folder.str(), false);
    try {
        db.GetAllLog();
        FAIL() << "GetAllLog on a store without tables succeeded";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("no such table: log"), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(db.getSettings(), StoreError);
    expectFileReleased();
}

TEST_F(DatabaseTest, EmptySettingsTableGivesAFreshRecord) {
    const Database db = createdStore();
    EXPECT_EQ(db.getSettings(), SettingsClass{});
}

// Odd player names must round-trip untouched and never be read as SQL.
TEST_F(DatabaseTest, SettingsRoundTripKeepsAnyText) {
    const std::vector<std::string> names = {
        "O'Neil",
        "say \"hi\"",
        "Ann \xF0\x9F\x8E\x9F\xEF\xB8\x8F \xF0\x9F\x98\x80", // emoji
        std::string(10000, 'q') + "'",
        "x', 0, 0); drop table log; --",
        "",
        "back\\slash ; semi % percent ? question",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        TempFolder own;
        Database db(own.str(), true);

        insertSettings(db, name, "2024/05/01", "500");
        SettingsClass read = db.getSettings();
        EXPECT_EQ(read.name, name);
        EXPECT_EQ(read.lastLogin, "2024/05/01");
        EXPECT_EQ(read.amount, 500);

        db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_LAST_LOGIN_DATE, name);
        EXPECT_EQ(db.getSettings().lastLogin, name);

        EXPECT_EQ(inspect::number(own.dbFile(), "select count(*) from settings"), 1);
        EXPECT_EQ(inspect::number(own.dbFile(), "select count(*) from sqlite_master "
                                                "where name in ('settings','log')"),
                  2);
    }
}

TEST_F(DatabaseTest, BalanceIsStoredAsAnIntegerAndReadBack) {
    Database db = createdStore();
    insertSettings(db, "Ann", "2024/05/01", "500");

    db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "-25");

    EXPECT_EQ(db.getSettings().amount, -25);
    EXPECT_EQ(inspect::strings(folder.dbFile(), "select typeof(totalamount) from settings"),
              (std::vector<std::string>{"integer"}));
    expectFileReleased();
}

TEST_F(DatabaseTest, UpdateWithoutConditionChangesEveryRowAndAnEmptyTableQuietly) {
    Database db = createdStore();
    EXPECT_NO_THROW(
        db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "7"));
    EXPECT_EQ(inspect::number(folder.dbFile(), "select count(*) from settings"), 0);

    insertSettings(db, "Ann", "2024/05/01", "1");
    insertSettings(db, "Bob", "2024/05/01", "2");
    db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "9");

    EXPECT_EQ(inspect::number(folder.dbFile(), "select count(*) from settings where "
                                               "totalamount = 9"),
              2);
}

TEST_F(DatabaseTest, UpdateConditionIsBoundToo) {
    Database db = createdStore();
    insertSettings(db, "O'Neil", "2024/05/01", "1");
    insertSettings(db, "Bob", "2024/05/01", "2");

    db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "40",
                          {{Database::SETTINGS_USER, "O'Neil"}});
    db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "50",
                          {{Database::SETTINGS_USER, "x' or '1'='1"}});

    EXPECT_EQ(inspect::strings(folder.dbFile(), "select totalamount from settings order by user"),
              (std::vector<std::string>{"2", "40"}));
}

TEST_F(DatabaseTest, HistoryRowHoldsTheColumnsInStoreOrderAsDecimalText) {
    const ColumnValues row =
        Database::historyRow("2024/05/01", "09:05:07", 250, 0, Database::LOG_INFO_DAILY_BONUS);
    EXPECT_EQ(row, (ColumnValues{{"datelog", "2024/05/01"},
                                 {"timelog", "09:05:07"},
                                 {"amountp", "250"},
                                 {"amountn", "0"},
                                 {"info", "Daily bonus"}}));
}

TEST_F(DatabaseTest, EmptyHistoryReadsAsAnEmptyList) {
    EXPECT_TRUE(createdStore().GetAllLog().empty());
}

// The read is capped, newest (highest id) first, whatever the dates say; the rows stay stored.
TEST_F(DatabaseTest, HistoryReadsTheNewestHundredByIdHighestFirst) {
    Database db = createdStore();
    for (int i = 1; i <= 105; ++i) {
        const std::string date = "2024/05/" + std::string(i % 2 == 0 ? "01" : "28");
        db.insertRecord(Database::TABLE_LOG, Database::historyRow(date, "23:59:59", i, 105 - i,
                                                                  "row " + std::to_string(i)));
    }

    const std::vector<LogClass> rows = db.GetAllLog();

    ASSERT_EQ(rows.size(), 100u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int expectedId = 105 - static_cast<int>(k);
        SCOPED_TRACE(expectedId);
        EXPECT_EQ(rows[k].id, expectedId);
        EXPECT_EQ(rows[k].amountp, expectedId);
        EXPECT_EQ(rows[k].amountn, 105 - expectedId);
        EXPECT_EQ(rows[k].info, "row " + std::to_string(expectedId));
    }
    EXPECT_EQ(inspect::number(folder.dbFile(), "select count(*) from log"), 105);
    expectFileReleased();
}

TEST_F(DatabaseTest, HistoryRowReadsBackFieldByField) {
    Database db = createdStore();
    db.insertRecord(Database::TABLE_LOG,
                    Database::historyRow("2024/05/01", "09:05:07", 250, 0, "O'Neil's \"bonus\""));

    const std::vector<LogClass> rows = db.GetAllLog();

    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (LogClass{1, "2024/05/01", "09:05:07", 250, 0, "O'Neil's \"bonus\""}));
    EXPECT_EQ(inspect::strings(folder.dbFile(), "select typeof(amountp) from log"),
              (std::vector<std::string>{"integer"}));
}

// A ticket purchase: history row, then balance.
void buyTicket(Database::Writer& writer) {
    writer.insertRecord(
        Database::TABLE_LOG,
        Database::historyRow("2024/05/01", "09:00:00", 0, 25, Database::LOG_INFO_BOUGHT_SCRATCH));
    writer.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "75");
}

class AtomicPostingTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        db.emplace(folder.str(), true);
        insertSettings(*db, "Ann", "2024/05/01", "100");
        db->insertRecord(Database::TABLE_LOG,
                         Database::historyRow("2024/05/01", "08:00:00", 100, 0, "start"));
    }

    void expectUnchanged() {
        EXPECT_EQ(db->getSettings().amount, 100);
        const std::vector<LogClass> rows = db->GetAllLog();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].info, "start");
    }

    std::optional<Database> db;
};

TEST_F(AtomicPostingTest, AllWritesLandTogetherInTheirOrder) {
    db->atomically([&](Database::Writer& writer) {
        writer.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "350");
        writer.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_LAST_LOGIN_DATE,
                                  "2024/05/02");
        writer.insertRecord(
            Database::TABLE_LOG,
            Database::historyRow("2024/05/02", "07:00:00", 250, 0, Database::LOG_INFO_DAILY_BONUS));
    });
    db->atomically(buyTicket);

    EXPECT_EQ(db->getSettings(), (SettingsClass{"Ann", "2024/05/02", 75}));
    const std::vector<LogClass> rows = db->GetAllLog();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].info, Database::LOG_INFO_BOUGHT_SCRATCH);
    EXPECT_EQ(rows[1].info, Database::LOG_INFO_DAILY_BONUS);
    expectFileReleased();
}

// Whatever stops a posting part-way, the balance and the history stay as they were and the
// caller still sees the failure.
TEST_F(AtomicPostingTest, AFailureAnywhereLeavesBalanceAndHistoryUnchanged) {
    struct Case {
        const char* name;
        std::function<void(Database::Writer&)> work;
        std::function<void(const std::function<void()>&)> expectFailure;
    };
    const auto throwsStoreError = [](const std::function<void()>& call) {
        EXPECT_THROW(call(), StoreError);
    };
    const auto throwsInvalidArgument = [](const std::function<void()>& call) {
        EXPECT_THROW(call(), std::invalid_argument);
    };
    const auto throwsRuntimeError = [](const std::function<void()>& call) {
        EXPECT_THROW(call(), std::runtime_error);
    };
    const std::vector<Case> cases = {
        {"the caller fails after both writes",
         [](Database::Writer& w) {
             buyTicket(w);
             throw std::runtime_error("handler failed");
         },
         throwsRuntimeError},
        {"SQLite refuses the last write",
         [](Database::Writer& w) {
             buyTicket(w);
             w.insertRecord("missing", {{"info", "x"}});
         },
         throwsStoreError},
        {"the last write has no columns",
         [](Database::Writer& w) {
             buyTicket(w);
             w.insertRecord(Database::TABLE_LOG, {});
         },
         throwsInvalidArgument},
        {"an update names an unknown column",
         [](Database::Writer& w) {
             buyTicket(w);
             w.updateSingleRecord(Database::TABLE_SETTINGS, "nosuchcolumn", "1");
         },
         throwsStoreError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.expectFailure([&] { db->atomically([&](Database::Writer& w) { c.work(w); }); });
        expectUnchanged();
        expectFileReleased();
    }
}

} // namespace
