#pragma once
// A write statement with its values kept apart from the SQL text, so that whatever the values
// hold (a player called O'Neil, quotes, emoji) they reach SQLite only as bound text parameters.
// For player/ sources only.

#include "player/ColumnValues.h"

#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace store {

struct BoundStatement {
    std::string sql;
    std::vector<std::string> values; // bound in order to the statement's '?' parameters
};

// "insert into <table> (<columns>) values (?,...)", columns in the order the entries were added.
// Throws std::invalid_argument for an empty row or a table or column that is not a plain name.
BoundStatement insertStatement(const std::string& table, const ColumnValues& data);

// "update <table> set <key> = ?", followed by " where <column> = ? and ..." for each entry of
// where; no entries update every row. Throws std::invalid_argument for names that are not plain.
BoundStatement updateStatement(const std::string& table, const std::string& key,
                               const std::string& value, const ColumnValues& where);

// Whether the table holds at least one row matching where (column = value for each entry; none:
// any row). Throws std::invalid_argument for a name that is not plain.
bool hasRows(SQLite::Database& connection, const std::string& table,
             const ColumnValues& where = {});

// Runs the statement on the connection; returns the count of rows it changed.
int run(SQLite::Database& connection, const BoundStatement& statement);

} // namespace store
