/*
 * Runs the statements of a posting on a connection borrowed from the caller. Each method that
 * executes SQL goes through translatingErrors(), so an SQLite failure leaves as a StoreError
 * naming filePath_ and the thread's kept connection is dropped. Nothing here begins, commits or
 * rolls back; an exception is the signal for the caller to do so.
 */
#include "player/StoreWriter.h"

#include "player/BoundStatement.h"
#include "player/SqliteConnection.h"

#include "player/Database.h"
#include "player/StoreError.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>

// The connection is held by reference and must outlive the writer.
StoreWriter::StoreWriter(SQLite::Database& connection, std::string filePath)
    : connection_(connection), filePath_(std::move(filePath)) {}

void StoreWriter::insertRecord(const std::string& table, const ColumnValues& data) {
    // Built outside translatingErrors(), so an exception from building the statement passes
    // through this method unchanged.
    const store::BoundStatement statement = store::insertStatement(table, data);
    store::translatingErrors(filePath_, [&] { store::run(connection_, statement); });
}

bool StoreWriter::hasRows(const std::string& table, const ColumnValues& where) {
    return store::translatingErrors(filePath_,
                                    [&] { return store::hasRows(connection_, table, where); });
}

void StoreWriter::updateSingleRecord(const std::string& table, const std::string& key,
                                     const std::string& value, const ColumnValues& where) {
    const store::BoundStatement statement = store::updateStatement(table, key, value, where);
    store::translatingErrors(filePath_, [&] { store::run(connection_, statement); });
}

void StoreWriter::requireBalance(std::int64_t balance) {
    struct Stored {
        int rows = 0;
        bool matches = false;
        std::string shown;
    };
    // Two rows are enough to tell none, one and several apart. A second row overwrites matches and
    // shown, which is harmless because the row count is tested before either is used.
    const Stored stored = store::translatingErrors(filePath_, [&] {
        SQLite::Statement query(connection_, "select " + Database::SETTINGS_TOTAL_AMOUNT +
                                                 " from " + Database::TABLE_SETTINGS + " limit 2");
        Stored found;
        while (query.executeStep()) {
            ++found.rows;
            const SQLite::Column column = query.getColumn(0);
            // The stored type counts as well as the value: a balance kept as the text '100' does
            // not match 100. The type is read before getString(), which may convert the value.
            found.matches = column.isInteger() && column.getInt64() == balance;
            found.shown = column.getString().substr(0, 40);
        }
        return found;
    });
    if (stored.rows != 1) {
        throw StoredValueError(
            "player store \"" + filePath_ + "\": " + std::to_string(stored.rows) +
                " settings rows where a posting needs one",
            stored.rows == 0 ? "the save file holds no player" : MORE_THAN_ONE_PLAYER);
    }
    if (!stored.matches) {
        throw BalanceChangedError("player store \"" + filePath_ + "\": the stored balance '" +
                                      stored.shown + "' is not the " + std::to_string(balance) +
                                      " this posting started from",
                                  "the saved balance was changed outside this game (is it "
                                  "running twice?)");
    }
}

std::int64_t StoreWriter::lastInsertRowId() const {
    // SQLite keeps this per connection and the next successful insert replaces it, so read it
    // before inserting another row.
    return connection_.getLastInsertRowid();
}
