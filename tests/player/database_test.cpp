#include "player/Database.h"

#include "StoreInspection.h"
#include "TempFolder.h"
#include "platform/core/Log.h"
#include "player/StoreError.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
