/*
 * Runs each write on a connection it only refers to, so the connection has to outlive the writer.
 * SQLite's exceptions leave as StoreError; other exceptions pass through unchanged.
 */
#include "player/StoreWriter.h"

#include "player/BoundStatement.h"
#include "player/SqliteConnection.h"

#include <SQLiteCpp/Database.h>

StoreWriter::StoreWriter(SQLite::Database& connection, std::string filePath)
    : connection_(connection), filePath_(std::move(filePath)) {}

void StoreWriter::insertRecord(const std::string& table, const ColumnValues& data) {
    const store::BoundStatement statement = store::insertStatement(table, data);
    store::translatingErrors(filePath_, [&] { store::run(connection_, statement); });
}

bool StoreWriter::hasRows(const std::string& table) {
    return store::translatingErrors(filePath_, [&] { return store::hasRows(connection_, table); });
}

void StoreWriter::updateSingleRecord(const std::string& table, const std::string& key,
                                     const std::string& value, const ColumnValues& where) {
    const store::BoundStatement statement = store::updateStatement(table, key, value, where);
    store::translatingErrors(filePath_, [&] { store::run(connection_, statement); });
}

std::int64_t StoreWriter::lastInsertRowId() const {
    // SQLite keeps this number per connection, so inserts made elsewhere do not disturb it. Read
    // it before the next insert through this writer replaces it.
    return connection_.getLastInsertRowid();
}
