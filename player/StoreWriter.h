#pragma once
// The writes of one points posting (balance, history row, ...), handed out by
// Database::atomically. They share one connection and one transaction, so either all of them
// land or none does. A writer is valid only during the atomically call that made it.

#include "player/ColumnValues.h"

#include <cstdint>
#include <string>

namespace SQLite {
class Database;
}

class StoreWriter {
public:
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Same meaning as Database::insertRecord and Database::updateSingleRecord. A failure throws
    // (StoreError, std::invalid_argument) and the whole transaction is rolled back.
    void insertRecord(const std::string& table, const ColumnValues& data);
    void updateSingleRecord(const std::string& table, const std::string& key,
                            const std::string& value, const ColumnValues& where = {});
    // The posting goes on only from the balance it was worked out from: the store must hold one
    // settings row with `balance`. Another balance (another copy of the game posted meanwhile)
    // throws BalanceChangedError, no row or a second one StoredValueError; either rolls the
    // posting back.
    void requireBalance(std::int64_t balance);
    // Whether the table holds a row (matching where, column = value for each entry), as this
    // transaction sees it.
    bool hasRows(const std::string& table, const ColumnValues& where = {});
    // The row id of the last row this transaction inserted (a history row's id).
    std::int64_t lastInsertRowId() const;

private:
    friend class Database;
    friend class TicketInPlayStore;
    StoreWriter(SQLite::Database& connection, std::string filePath);

    SQLite::Database& connection_;
    std::string filePath_;
};
