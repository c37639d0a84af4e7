/*
 * Keeps the settings row and the points history in an SQLite file, and refuses stored data that
 * does not add up instead of guessing at it. Each operation turns dbPath into a file path and
 * works inside store::translatingErrors on a leased connection, so the lease, the statement and
 * the transaction all end with the lambda, whether it returns or throws. Single writes are built
 * as bound statements; writes that must stand or fall together go through atomically. The tables
 * have to exist before rows are read or written, which constructing with createDB sees to.
 */
#include "player/Database.h"

#include "platform/core/Log.h"
#include "platform/device/KillPoint.h"
#include "player/BoundStatement.h"
#include "player/SqliteConnection.h"
#include "player/StoreError.h"
#include "player/StoreUpgrade.h"
#include "player/TicketInPlayStore.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps SQL NULL apart from empty text: NULL gives nullopt, '' gives an empty string.
std::optional<std::string> optionalText(const SQLite::Column& column) {
    if (column.isNull()) {
        return std::nullopt;
    }
    return column.getString();
}

// The balance column with its type and full width. Anything but a whole number from 0 to 2^31-1
// is refused rather than wrapped or read as 0, so that no posting overwrites it.
std::int32_t storedBalance(const std::string& file, const SQLite::Column& column) {
    // The type is tested before the value is read, because SQLite converts on request: the text
    // 'abc' would come back as 0 and pass for an empty balance.
    const bool whole = column.isInteger();
    // Read in 64 bits so that 2147483648 is seen to be out of range; a 32-bit read would cut it to
    // a negative number.
    const long long value = whole ? column.getInt64() : 0;
    if (whole && value >= 0 && value <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(value);
    }
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + string at -O2.
    std::string shown = "nothing";
    // Stored text is quoted and NULL is not, so the message tells a missing balance from one that
    // holds the word itself.
    if (!column.isNull()) {
        shown = "'";
        shown.append(column.getString()).append("'");
    }
    throw StoredValueError("player store \"" + file + "\": the stored balance " + shown +
                               " is not a whole number from 0 to 2147483647",
                           "the stored balance (" + shown + ") is not one the game can hold");
}

} // namespace

Database::Database(const std::string& dataFolder, bool createDB)
    : dbPath("URI=file:" + dataFolder + "/scratch.db") {
    if (createDB) {
        InitializeDB();
    }
}

void Database::InitializeDB() {
    const std::string file = store::filePathOf(dbPath);
    store::translatingErrors(file, [&] {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();

        // "if not exists" leaves a table and its rows as they are, so this can run on every start.
        // The column order matters: getSettings reads by position, user 0, lastlogindate 1,
        // totalamount 2.
        const std::string settingsTable = " create table if not exists '" + TABLE_SETTINGS + "' (" +
                                          SETTINGS_USER + " TEXT," + SETTINGS_LAST_LOGIN_DATE +
                                          " TEXT," + SETTINGS_TOTAL_AMOUNT + " INTEGER );";
        const int settingsCount = connection.exec(settingsTable);
        engine::killpoint::afterStoreWrite("create table " + TABLE_SETTINGS);
        engine::Log::info("Create Schema : " + std::to_string(settingsCount));

        // AUTOINCREMENT never hands out an id again, so a higher id means a later row; GetAllLog
        // relies on that for newest first.
        const std::string logTable = "create table if not exists '" + TABLE_LOG + "' (" + LOG_ID +
                                     " INTEGER PRIMARY KEY AUTOINCREMENT, " + LOG_DATE + " TEXT," +
                                     LOG_TIME + " TEXT," + LOG_AMOUNT_P + " INTEGER," +
                                     LOG_AMOUNT_N + " INTEGER," + LOG_INFO + " TEXT);";
        const int logCount = connection.exec(logTable);
        engine::killpoint::afterStoreWrite("create table " + TABLE_LOG);
        engine::Log::info("Create schema : " + std::to_string(logCount));

        // The ticket in play has a table of its own; a store from before it gains it here.
        TicketInPlayStore::createTable(connection);
        store::upgradeOnce(connection);
    });
}

void Database::insertRecord(const std::string& table, const ColumnValues& data) {
    // Built before the lease is taken, so an empty row or a name that is not plain throws
    // std::invalid_argument without a connection being used.
    const store::BoundStatement statement = store::insertStatement(table, data);
    const std::string file = store::filePathOf(dbPath);
    store::translatingErrors(file, [&] {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();
        store::run(connection, statement);
    });
}

void Database::updateSingleRecord(const std::string& table, const std::string& key,
                                  const std::string& value, const ColumnValues& where) {
    const store::BoundStatement statement = store::updateStatement(table, key, value, where);
    const std::string file = store::filePathOf(dbPath);
    store::translatingErrors(file, [&] {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();
        store::run(connection, statement);
    });
}

std::vector<LogClass> Database::GetAllLog() const {
    const std::string file = store::filePathOf(dbPath);
    return store::translatingErrors(file, [&] {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();
        // Sorted by id rather than by the date text, so rows of the same second keep their order.
        // With unbroken ids 1 to 250 this gives 250 down to 151.
        SQLite::Statement query(connection, "select  * from " + TABLE_LOG + " order by " + LOG_ID +
                                                " desc limit 100");
        std::vector<LogClass> rows;
        while (query.executeStep()) {
            LogClass row;
            // The positions follow the create table statement in InitializeDB, from id at 0 to
            // info at 5; a change of column order there must be made here too.
            row.id = query.getColumn(0).getInt();
            row.datelog = query.getColumn(1).getString();
            row.timelog = query.getColumn(2).getString();
            row.amountp = query.getColumn(3).getInt();
            row.amountn = query.getColumn(4).getInt();
            row.info = query.getColumn(5).getString();
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

SettingsClass Database::getSettings() const {
    SettingsClass settings;
    const std::string file = store::filePathOf(dbPath);
    store::translatingErrors(file, [&] {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();
        SQLite::Statement query(connection, "select * from " + TABLE_SETTINGS + " limit 1 ");
        // Runs at most once because of the limit; with no row the default record is returned
        // untouched.
        while (query.executeStep()) {
            settings.name = optionalText(query.getColumn(0));
            settings.lastLogin = optionalText(query.getColumn(1));
            // A refused balance throws out of the whole call, so no caller gets a record with the
            // name filled in and a wrong amount.
            settings.amount = storedBalance(file, query.getColumn(2));
        }
    });
    return settings;
}

bool Database::hasSettings() const {
    const std::string file = store::filePathOf(dbPath);
    const int rows = store::translatingErrors(file, [&] {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();
        // The inner limit stops the count at the second row, which is enough to tell none, one and
        // several apart: five rows count as 2.
        SQLite::Statement query(connection, "select count(*) from (select 1 from " +
                                                TABLE_SETTINGS + " limit 2)");
        // count(*) yields exactly one row even for an empty table, so the step's result needs no
        // test.
        query.executeStep();
        const int count = query.getColumn(0).getInt();
        // No player but a history: the player's row was lost, not a new player come.
        return count == 0 && store::hasRows(connection, TABLE_LOG) ? -1 : count;
    });
    if (rows < 0) {
        throw StoredValueError("player store \"" + file + "\": history rows but no settings row",
                               HISTORY_WITHOUT_PLAYER);
    }
    if (rows > 1) {
        // Every balance write would go to all of them; which one is the player's is unknown.
        throw StoredValueError("player store \"" + file + "\": more than one settings row",
                               MORE_THAN_ONE_PLAYER);
    }
    return rows == 1;
}

void Database::atomically(const std::function<void(Writer&)>& work) {
    // Caught here because calling an empty std::function would throw only once the write
    // transaction was already open.
    if (!work) {
        throw std::invalid_argument("atomically called without work");
    }
    const std::string file = store::filePathOf(dbPath);
    store::translatingErrors(file, [&] {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();
        // Taken for writing from the start: what a posting checks stays true until it commits.
        SQLite::Transaction transaction(connection, SQLite::TransactionBehavior::IMMEDIATE);
        // Lives only as long as this lambda, so work must not keep the reference it is given.
        Writer writer(connection, file);
        work(writer);
        // A throw from work skips this line, and the transaction's destructor then rolls back
        // while the lease is still held, since locals are destroyed in reverse order.
        transaction.commit();
        engine::killpoint::afterStoreWrite("commit");
    });
}

ColumnValues Database::historyRow(const std::string& date, const std::string& time,
                                  std::int32_t added, std::int32_t taken, const std::string& info) {
    // The id is left out so that SQLite assigns the next one. The amounts travel as text, and the
    // INTEGER columns turn them back into numbers: 50 points taken are bound as "0" and "50" and
    // stored as 0 and 50.
    return ColumnValues{{LOG_DATE, date},
                        {LOG_TIME, time},
                        {LOG_AMOUNT_P, std::to_string(added)},
                        {LOG_AMOUNT_N, std::to_string(taken)},
                        {LOG_INFO, info}};
}
