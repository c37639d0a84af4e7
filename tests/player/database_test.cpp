/*
 * Exercises the game's store against real SQLite files: creating the tables, reading settings and
 * history, grouped writes, and failing properly on damaged, missing or read-only files. Tests
 * write through Database and check the result through its getters or through the inspect helpers,
 * which open the file on a connection of their own and so show what reached the disk. The tables
 * must have been created, by passing true to the constructor, before rows can be written or read.
 * AtomicPostingTest starts from a seeded store to compare with after a failed posting, and the
 * damage and missing-folder tests run one shared list of operations against each bad store.
 */
#include "player/Database.h"
#include "support/ReadOnlyPath.h"

#include "StoreQueries.h"
#include "platform/core/Log.h"
#include "player/StoreError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the folder and the store in it are not
// shared between tests.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setSdlOutput(false); }

    // A store whose tables exist, as the home scene leaves it.
    Database createdStore() { return Database(folder.str(), true); }

    // Amounts are handed over as decimal text; the INTEGER affinity of the totalamount column
    // turns "500" into the integer 500. Each call adds a row and does not replace an earlier one.
    void insertSettings(Database& db, const std::string& user, const std::string& date,
                        const std::string& amount) {
        db.insertRecord(Database::TABLE_SETTINGS, {{Database::SETTINGS_USER, user},
                                                   {Database::SETTINGS_LAST_LOGIN_DATE, date},
                                                   {Database::SETTINGS_TOTAL_AMOUNT, amount}});
    }

    // Every operation must leave the file free: an exclusive lock only succeeds when no
    // connection or unfinished statement of the store is left behind.
    void expectFileReleased() {
        // No busy timeout is given, unlike the 10000 ms in inspect::open, so a write lock still
        // held fails at once instead of being waited out. The create flag is absent too: the file
        // must already exist or this line throws.
        SQLite::Database other(folder.dbFile().string(), SQLite::OPEN_READWRITE);
        EXPECT_NO_THROW(other.exec("begin exclusive; commit;"));
    }

    enginetest::TempDir folder;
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
    // The capture has to exist before the store is created, or the two schema messages checked at
    // the end would be missed.
    engine::LogCapture log;
    // The returned store is a temporary that is destroyed at the end of this statement, so the
    // file is inspected after its owner is gone.
    createdStore();

    ASSERT_TRUE(std::filesystem::exists(folder.dbFile()));
    // SQLite keeps the text of a create statement almost as it was written, so spaces and quotes
    // count in this comparison. Descending name order puts settings before log.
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

    // The two messages differ in the case of one letter, and both their wording and their order
    // are compared exactly.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Create Schema : 0", "Create schema : 0"}));
    expectFileReleased();
}

TEST_F(DatabaseTest, CreatingAgainKeepsTheRows) {
    Database first = createdStore();
    insertSettings(first, "Ann", "2024/05/01", "500");
    first.insertRecord(Database::TABLE_LOG,
                       {{Database::LOG_DATE, "2024/05/01"}, {Database::LOG_INFO, "x"}});

    // The first store is still alive here, so this creates the schema again over tables that are
    // in use and hold rows.
    const Database second = createdStore();

    EXPECT_EQ(second.getSettings().name, "Ann");
    EXPECT_EQ(second.GetAllLog().size(), 1u);
}

TEST_F(DatabaseTest, ReadsBeforeAnyTableExistsFailWithTheMissingTable) {
    const Database db(folder.str(), false);
    try {
        db.GetAllLog();
        // FAIL returns from the test and throws nothing, so the handler below sees only the
        // store's own error.
        FAIL() << "GetAllLog on a store without tables succeeded";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("no such table: log"), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(db.getSettings(), StoreError);
    // This opens the file without the create flag, so it passes only if the failed reads left a
    // scratch.db behind, although one without tables.
    expectFileReleased();
}

TEST_F(DatabaseTest, EmptySettingsTableGivesAFreshRecord) {
    const Database db = createdStore();
    // A table without rows is not an error, unlike the missing table in the test before: the
    // result equals a default-constructed record.
    EXPECT_EQ(db.getSettings(), SettingsClass{});
}

// Odd player names must round-trip untouched and never be read as SQL.
TEST_F(DatabaseTest, SettingsRoundTripKeepsAnyText) {
    // The list covers quotes of both kinds, multi-byte characters, a text of 10001 bytes, an
    // attempt to end the statement and start another, the empty string, and characters with a
    // meaning in SQL or in patterns.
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
        // The trace is cut to 40 bytes so that a failure on the 10001-byte name stays readable.
        SCOPED_TRACE(name.substr(0, 40));
        // Each name gets its own store because inserting adds a row, and the single-row count
        // below would fail from the second name on.
        enginetest::TempDir own;
        Database db(own.str(), true);

        insertSettings(db, name, "2024/05/01", "500");
        SettingsClass read = db.getSettings();
        EXPECT_EQ(read.name, name);
        EXPECT_EQ(read.lastLogin, "2024/05/01");
        EXPECT_EQ(read.amount, 500);

        // The same text now goes through the update path, which builds a different statement from
        // the insert. The date column takes it because it is a TEXT column.
        db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_LAST_LOGIN_DATE, name);
        EXPECT_EQ(db.getSettings().lastLogin, name);

        EXPECT_EQ(inspect::number(own.dbFile(), "select count(*) from settings"), 1);
        // Had the "drop table log" name been run as SQL, this count would be 1 and not 2.
        EXPECT_EQ(inspect::number(own.dbFile(), "select count(*) from sqlite_master "
                                                "where name in ('settings','log')"),
                  2);
    }
}

TEST_F(DatabaseTest, BalanceIsStoredAsAnIntegerAndReadBack) {
    Database db = createdStore();
    insertSettings(db, "Ann", "2024/05/01", "500");

    db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "25");

    EXPECT_EQ(db.getSettings().amount, 25);
    // Reading the amount back does not show how it is stored; typeof tells the integer 25 from the
    // text '25'.
    EXPECT_EQ(inspect::strings(folder.dbFile(), "select typeof(totalamount) from settings"),
              (std::vector<std::string>{"integer"}));
    expectFileReleased();
}

// A stored balance is read with its type and full width: one the game cannot hold is an error,
// never a wrapped number or 0 that the next posting would write over it.
TEST_F(DatabaseTest, StoredBalancesTheGameCannotHoldAreRefused) {
    // An empty `read` means that getSettings must throw StoredValueError for this value; otherwise
    // it is the amount expected back.
    struct Case {
        const char* stored; // SQL for the value
        std::optional<std::int32_t> read;
    };
    // The limits sit on either side of the 32-bit maximum: 2147483647 is read and 2147483648 is
    // refused. The column's affinity cannot turn 'abc', 12.5, null or a blob into an integer, so
    // these keep their own types and are refused for that, while -1 is an integer refused for its
    // sign.
    const Case cases[] = {
        {"0", 0},
        {"2147483647", 2147483647},
        {"'250'", 250}, // text of digits: the column's affinity stores an integer
        {"2147483648", std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"-1", std::nullopt},
        {"'abc'", std::nullopt},
        {"12.5", std::nullopt},
        {"null", std::nullopt},
        {"x'00ff'", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case starts from a new store file, so the row inserted below is the only one
        // getSettings can find.
        std::filesystem::remove(folder.dbFile());
        createdStore();
        // The value is spliced in as an SQL literal because insertRecord takes its values as text,
        // which could not express null, a blob or a bare number.
        inspect::exec(folder.dbFile(), std::string("insert into settings values ('Ann', "
                                                   "'2026/12/23', ") +
                                           c.stored + ")");
        const Database db(folder.str(), false);
        if (c.read) {
            EXPECT_EQ(db.getSettings().amount, *c.read);
        } else {
            EXPECT_THROW(db.getSettings(), StoredValueError);
        }
        expectFileReleased();
    }
}

TEST_F(DatabaseTest, UpdateWithoutConditionChangesEveryRowAndAnEmptyTableQuietly) {
    Database db = createdStore();
    EXPECT_NO_THROW(
        db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "7"));
    // An update that matches no row must not add one either.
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

    // The quote in the condition's value would end the literal early if it were pasted into the
    // statement; bound, it matches just the one row.
    db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "40",
                          {{Database::SETTINGS_USER, "O'Neil"}});
    // Pasted into the statement, this text would make the condition true for both rows and set
    // them to 50. Bound, it is a user name that no row has, and the update changes nothing.
    db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "50",
                          {{Database::SETTINGS_USER, "x' or '1'='1"}});

    // Sorted by user, Bob comes before O'Neil: Bob keeps his 2 and O'Neil has the 40 from the
    // first update.
    EXPECT_EQ(inspect::strings(folder.dbFile(), "select totalamount from settings order by user"),
              (std::vector<std::string>{"2", "40"}));
}

TEST_F(DatabaseTest, HistoryRowHoldsTheColumnsInStoreOrderAsDecimalText) {
    // The row has no id, since the table's autoincrement key supplies it on insertion.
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
        // Even rows get the 1st and odd rows the 28th, so ordering by date would group the odd ids
        // together and break the strict descent by id. The two amounts always add up to 105, which
        // exposes swapped columns or a row paired with the wrong id.
        const std::string date = "2024/05/" + std::string(i % 2 == 0 ? "01" : "28");
        db.insertRecord(Database::TABLE_LOG, Database::historyRow(date, "23:59:59", i, 105 - i,
                                                                  "row " + std::to_string(i)));
    }

    const std::vector<LogClass> rows = db.GetAllLog();

    ASSERT_EQ(rows.size(), 100u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Index 0 expects id 105 and index 99 expects id 6, so the five oldest rows, 1 to 5, are
        // the ones left out.
        const int expectedId = 105 - static_cast<int>(k);
        SCOPED_TRACE(expectedId);
        EXPECT_EQ(rows[k].id, expectedId);
        EXPECT_EQ(rows[k].amountp, expectedId);
        EXPECT_EQ(rows[k].amountn, 105 - expectedId);
        EXPECT_EQ(rows[k].info, "row " + std::to_string(expectedId));
    }
    // The limit belongs to the read: the rows it leaves out must still be in the file.
    EXPECT_EQ(inspect::number(folder.dbFile(), "select count(*) from log"), 105);
    expectFileReleased();
}

TEST_F(DatabaseTest, HistoryRowReadsBackFieldByField) {
    Database db = createdStore();
    db.insertRecord(Database::TABLE_LOG,
                    Database::historyRow("2024/05/01", "09:05:07", 250, 0, "O'Neil's \"bonus\""));

    const std::vector<LogClass> rows = db.GetAllLog();

    ASSERT_EQ(rows.size(), 1u);
    // The id is 1 because this is the first row of a new autoincrement table.
    EXPECT_EQ(rows[0], (LogClass{1, "2024/05/01", "09:05:07", 250, 0, "O'Neil's \"bonus\""}));
    EXPECT_EQ(inspect::strings(folder.dbFile(), "select typeof(amountp) from log"),
              (std::vector<std::string>{"integer"}));
}

// A ticket purchase: history row, then balance.
void buyTicket(Database::Writer& writer) {
    // The 25 goes into the fourth argument, the amountn column, and amountp stays 0.
    writer.insertRecord(
        Database::TABLE_LOG,
        Database::historyRow("2024/05/01", "09:00:00", 0, 25, Database::LOG_INFO_BOUGHT_SCRATCH));
    // The balance is set, not subtracted: 75 is the fixture's opening 100 less the 25 logged
    // above. Run after a posting that set 350, it still leaves 75.
    writer.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "75");
}

class AtomicPostingTest : public DatabaseTest {
protected:
    // Seeds a balance of 100 and one history row, "start", the state that expectUnchanged looks
    // for. The base SetUp is called explicitly because overriding it would otherwise drop its log
    // setting.
    void SetUp() override {
        DatabaseTest::SetUp();
        db.emplace(folder.str(), true);
        insertSettings(*db, "Ann", "2024/05/01", "100");
        db->insertRecord(Database::TABLE_LOG,
                         Database::historyRow("2024/05/01", "08:00:00", 100, 0, "start"));
    }

    // Reads through the same Database that has just failed, so it also shows that the object still
    // works after a posting was undone.
    void expectUnchanged() {
        EXPECT_EQ(db->getSettings().amount, 100);
        const std::vector<LogClass> rows = db->GetAllLog();
        // The count is asserted, not just expected, because rows[0] below needs a row to exist.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].info, "start");
    }

    // Optional so that the store can be opened in SetUp, once the base fixture has been prepared.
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

    // The balance went from 100 to 350 and then to 75, while the date from the first posting
    // survives the second, which does not touch it.
    EXPECT_EQ(db->getSettings(), (SettingsClass{"Ann", "2024/05/02", 75}));
    const std::vector<LogClass> rows = db->GetAllLog();
    ASSERT_EQ(rows.size(), 3u);
    // History is read newest first, so the purchase comes before the bonus and the seeded row is
    // last.
    EXPECT_EQ(rows[0].info, Database::LOG_INFO_BOUGHT_SCRATCH);
    EXPECT_EQ(rows[1].info, Database::LOG_INFO_DAILY_BONUS);
    expectFileReleased();
}

// Whatever stops a posting part-way, the balance and the history stay as they were and the
// caller still sees the failure.
TEST_F(AtomicPostingTest, AFailureAnywhereLeavesBalanceAndHistoryUnchanged) {
    // `work` runs inside the transaction. `expectFailure` wraps the whole call, because
    // EXPECT_THROW needs its exception type at compile time and the cases expect different types.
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
             // The cases all begin with the complete purchase, so there are two finished writes to
             // undo when the failure comes.
             buyTicket(w);
             // An exception that has nothing to do with the store must undo the writes too and
             // still reach the caller.
             throw std::runtime_error("handler failed");
         },
         throwsRuntimeError},
        {"SQLite refuses the last write",
         [](Database::Writer& w) {
             buyTicket(w);
             // The table name is well formed but names no table, so the refusal comes from SQLite
             // itself and arrives as StoreError.
             w.insertRecord("missing", {{"info", "x"}});
         },
         throwsStoreError},
        {"the last write has no columns",
         [](Database::Writer& w) {
             buyTicket(w);
             // A row without columns is refused as a bad argument, and a failure of that kind must
             // also undo the purchase.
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
        // The cases share one store, so each relies on the one before having been undone
        // completely.
        c.expectFailure([&] { db->atomically([&](Database::Writer& w) { c.work(w); }); });
        expectUnchanged();
        expectFileReleased();
    }
}

// A posting costs one sync of the write-ahead log and makes no file: the log and its index
// stay beside scratch.db from one transaction to the next, and no connection's close copies
// the log back. What a commit wrote is in those files when it returns, so a game killed right
// after it finds it there.
TEST_F(AtomicPostingTest, PostingsAreLoggedAheadInFilesThatStayAndHoldEveryCommit) {
    namespace fs = std::filesystem;
    // Lists each file with its inode number, so a file deleted and made again under the same name
    // can be told from one that stayed. Directory order is unspecified, hence the sort before
    // lists are compared.
    const auto files = [&] {
        std::vector<std::pair<std::string, ino_t>> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
            // The keyword `struct` is needed because the function stat hides the type of the same
            // name.
            struct stat info {};
            ::stat(entry.path().c_str(), &info);
            found.emplace_back(entry.path().filename().string(), info.st_ino);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    // Write-ahead mode is recorded in the database file, so this separate connection sees the mode
    // the store chose.
    EXPECT_EQ(inspect::strings(folder.dbFile(), "pragma journal_mode"),
              std::vector<std::string>{"wal"});
    // Posting n logs an amount of n and sets the balance to 100 + n, so the final balance tells
    // which posting was the last to land.
    const auto post = [&](int n) {
        db->atomically([&](Database::Writer& w) {
            w.insertRecord(Database::TABLE_LOG,
                           Database::historyRow("2024/05/02", "09:00:00", n, 0, "posting"));
            w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT,
                                 std::to_string(100 + n));
        });
    };
    post(1);
    const auto afterFirst = files();
    // The three files are scratch.db, its -wal log and its -shm index.
    EXPECT_EQ(afterFirst.size(), 3u) << ::testing::PrintToString(afterFirst);
    for (int n = 2; n <= 6; ++n) {
        post(n);
        EXPECT_EQ(files(), afterFirst) << "posting " << n;
    }
    const fs::path killed = folder.path() / "as-killed";
    fs::create_directory(killed);
    // Copied while the store is still open, so no closing step has had a chance to tidy up. The
    // -shm index is left out because SQLite can rebuild it from the log.
    for (const char* name : {"scratch.db", "scratch.db-wal"}) {
        fs::copy_file(folder.path() / name, killed / name);
    }
    // The sixth posting set 100 + 6 = 106, and the history holds the seeded row and six postings.
    EXPECT_EQ(Database(killed.string(), false).getSettings().amount, 106);
    EXPECT_EQ(Database(killed.string(), false).GetAllLog().size(), 7u);
}

// The store keeps its connection from one operation to the next; a file put in the place of
// scratch.db (a backup restored) is read as it now is, not as the kept connection last saw it.
TEST_F(DatabaseTest, AStoreFileReplacedBehindTheGamesBackIsReadAsItNowIs) {
    Database db = createdStore();
    insertSettings(db, "Ann", "2024/05/01", "100");
    // This read makes sure the store has used its connection on the old file before that file is
    // replaced.
    ASSERT_EQ(db.getSettings().name, "Ann");
    const auto restored = folder.path() / "restored.db";
    {
        // The inner block closes this connection before the rename, so the finished file is what
        // gets moved into place.
        SQLite::Database other(restored.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec(" create table if not exists 'settings' (user TEXT,lastlogindate TEXT,"
                   "totalamount INTEGER );"
                   "insert into settings values ('Bob', '2024/05/02', 200)");
    }
    // SQLite finds a log by its file name, so the old store's log must go, or its pages could be
    // applied to the restored file.
    std::filesystem::remove(folder.path() / "scratch.db-wal");
    std::filesystem::remove(folder.path() / "scratch.db-shm");
    // The rename puts a different file under the same name; a connection opened earlier would
    // still refer to the old one.
    std::filesystem::rename(restored, folder.dbFile());

    const SettingsClass now = db.getSettings();
    EXPECT_EQ(now.name, "Bob");
    EXPECT_EQ(now.amount, 200);
    // The write must reach the new file as well, which is why the result is checked through a
    // separate connection.
    db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "250");
    EXPECT_EQ(inspect::number(folder.dbFile(), "select totalamount from settings"), 250);
}

TEST_F(DatabaseTest, DataFolderNamesAreAPlainPathNotAnSqliteUri) {
    // In a URI the "?" would start parameters, the "#" a fragment, and "%20" would decode to a
    // space. Taken as a plain path, they are ordinary characters of the folder's name.
    const std::filesystem::path odd = folder.path() / "it's a ?mode=ro#folder %20";
    std::filesystem::create_directory(odd);

    Database db(odd.string(), true);
    insertSettings(db, "Ann", "2024/05/01", "500");

    EXPECT_TRUE(std::filesystem::exists(odd / "scratch.db"));
    EXPECT_EQ(db.getSettings().amount, 500);
}

// Each store operation, as the game's handlers call them.
struct Operation {
    const char* name;
    std::function<void(const std::string& dataFolder)> call;
};

// Each entry builds its own Database, so an error counts the same whether the constructor or the
// method raises it. Only the first entry asks for the tables to be created.
std::vector<Operation> everyOperation() {
    return {
        {"construct with create", [](const std::string& f) { Database(f, true); }},
        {"getSettings", [](const std::string& f) { Database(f, false).getSettings(); }},
        {"GetAllLog", [](const std::string& f) { Database(f, false).GetAllLog(); }},
        {"insertRecord",
         [](const std::string& f) {
             Database(f, false).insertRecord(
                 Database::TABLE_LOG, Database::historyRow("2024/05/01", "09:00:00", 5, 0, "x"));
         }},
        {"updateSingleRecord",
         [](const std::string& f) {
             Database(f, false).updateSingleRecord(Database::TABLE_SETTINGS,
                                                   Database::SETTINGS_TOTAL_AMOUNT, "1");
         }},
        {"atomically",
         [](const std::string& f) {
             Database(f, false).atomically([](Database::Writer& w) {
                 w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT,
                                      "1");
             });
         }},
    };
}

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, so a
// comparison with its former content fails.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, so the bytes are flushed and the file is closed before the next
    // statement uses it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The standard fixes this generator's sequence for a given seed, so the "random" damage is the
// same on each run.
std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        b = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// The order is whatever the directory gives, which is enough for a comparison with a one-name
// list.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A damaged "scratch.db" is the player's data: every operation must fail with SQLite's reason
// and leave the file exactly as it was, without creating a fresh one over it.
TEST_F(DatabaseTest, DamagedFileFailsClearlyAndStaysByteForByte) {
    std::string validThenDamaged;
    {
        enginetest::TempDir donor;
        Database db(donor.str(), true);
        insertSettings(db, "Ann", "2024/05/01", "500");
        validThenDamaged = readBytes(donor.dbFile());
    }
    const std::string garbage = noise(3900, 7);
    // SQLite's file header is the first 100 bytes. They are kept and bytes 100 to 3999 are
    // overwritten, so the file still passes as a database and fails on its schema, with a
    // different reason from the other cases.
    validThenDamaged.replace(100, garbage.size(), garbage);

    struct Damage {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    // The header text is 16 bytes including its closing zero, which the explicit length preserves;
    // with 4080 bytes of noise that file is 4096 bytes long.
    const std::vector<Damage> damages = {
        {"random bytes", noise(8192, 1), "file is not a database"},
        {"a text file", "paparies\n", "file is not a database"},
        {"sqlite header then noise", std::string("SQLite format 3\0", 16) + noise(4080, 3),
         "file is not a database"},
        {"valid file with its schema page overwritten", validThenDamaged,
         "database disk image is malformed"},
    };
    for (const auto& damage : damages) {
        for (const auto& operation : everyOperation()) {
            SCOPED_TRACE(std::string(damage.name) + " / " + operation.name);
            // Each pairing of damage and operation gets its own folder, so one operation cannot
            // affect what the next one finds.
            enginetest::TempDir own;
            writeBytes(own.dbFile(), damage.bytes);
            try {
                operation.call(own.str());
                // This records a failure without leaving the loop, so the checks on the file's
                // bytes and the folder still run.
                ADD_FAILURE() << "a damaged file was used as a store";
            } catch (const StoreError& error) {
                const std::string message = error.what();
                // The message has to name the file as well as SQLite's reason, so that it says
                // which store is damaged.
                EXPECT_NE(message.find(own.dbFile().string()), std::string::npos) << message;
                EXPECT_NE(message.find(damage.reason), std::string::npos) << message;
            }
            EXPECT_EQ(readBytes(own.dbFile()), damage.bytes);
            // Finding scratch.db alone rules out a log, journal or second copy left beside it.
            EXPECT_EQ(folderEntries(own.path()), (std::vector<std::string>{"scratch.db"}));
        }
    }
}

TEST_F(DatabaseTest, MissingDataFolderFailsEveryOperationWithoutCreatingIt) {
    const std::filesystem::path missing = folder.path() / "not-there";
    for (const auto& operation : everyOperation()) {
        SCOPED_TRACE(operation.name);
        try {
            operation.call(missing.string());
            ADD_FAILURE() << "an operation succeeded without a data folder";
        } catch (const StoreError& error) {
            // The code is SQLite's own "cannot open", which tells a missing folder apart from a
            // failure inside an opened store.
            EXPECT_EQ(error.code(), SQLITE_CANTOPEN) << error.what();
        }
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
}

using ReadOnlyStoreTest = DatabaseTest;

TEST_F(ReadOnlyStoreTest, CreatingInAReadOnlyFolderFailsClearly) {
    const enginetest::ReadOnlyPath readOnly(folder.path());
    // Permission bits do not bind a privileged user such as root, and there the test would prove
    // nothing, so it is skipped.
    if (readOnly.writable()) {
        GTEST_SKIP() << "cannot make a folder read-only for this user";
    }
    try {
        Database(folder.str(), true);
        FAIL() << "a store was created in a read-only folder";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find(folder.dbFile().string()), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.dbFile()));
}

TEST_F(ReadOnlyStoreTest, ReadOnlyFileStillReadsAndRefusesEveryWrite) {
    {
        // The store is filled and closed in its own block while the folder can still be written
        // to.
        Database db = createdStore();
        insertSettings(db, "Ann", "2024/05/01", "500");
    }
    // Locals are destroyed in reverse order: the store opened below goes first, then the folder's
    // guard, then this one for the file.
    const enginetest::ReadOnlyPath readOnlyFile(folder.dbFile());
    const enginetest::ReadOnlyPath readOnlyFolder(folder.path());
    if (readOnlyFile.writable() || readOnlyFolder.writable()) {
        GTEST_SKIP() << "cannot make the store read-only for this user";
    }
    const std::string before = readBytes(folder.dbFile());
    Database db(folder.str(), false);

    EXPECT_EQ(db.getSettings().amount, 500);
    EXPECT_TRUE(db.GetAllLog().empty());
    EXPECT_THROW(
        db.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT, "1"),
        StoreError);
    EXPECT_THROW(db.insertRecord(Database::TABLE_LOG,
                                 Database::historyRow("2024/05/01", "09:00:00", 5, 0, "x")),
                 StoreError);
    EXPECT_THROW(db.atomically([](Database::Writer& w) {
        w.insertRecord(Database::TABLE_LOG,
                       Database::historyRow("2024/05/01", "09:00:00", 5, 0, "x"));
    }),
                 StoreError);
    EXPECT_NO_THROW(Database(folder.str(), true)); // the tables are there: nothing to write
    // Covers the three refused writes and the repeated creation together: none of them may have
    // changed a byte of the file.
    EXPECT_EQ(readBytes(folder.dbFile()), before);
}

// The empty row is refused while the statement is built, so no connection is opened: with a
// missing folder an opened connection would fail as StoreError, and a fresh folder would gain
// a file.
TEST_F(DatabaseTest, EmptyInsertIsRefusedBeforeAnyConnectionOpens) {
    EXPECT_THROW(Database((folder.path() / "not-there").string(), false)
                     .insertRecord(Database::TABLE_SETTINGS, {}),
                 std::invalid_argument);

    Database db(folder.str(), false);
    EXPECT_THROW(db.insertRecord(Database::TABLE_LOG, {}), std::invalid_argument);
    // A table name cannot be bound as a parameter, so it is checked before it becomes part of the
    // statement. A malformed name gives invalid_argument, whereas a well-formed but unknown one
    // gets as far as SQLite and gives StoreError.
    EXPECT_THROW(db.insertRecord("log; drop table log", {{Database::LOG_INFO, "x"}}),
                 std::invalid_argument);
    // This folder does exist, so opening a connection in either of the two calls above would have
    // left a file here.
    EXPECT_FALSE(std::filesystem::exists(folder.dbFile()));
}

} // namespace
