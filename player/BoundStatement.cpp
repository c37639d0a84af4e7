/*
 * Builds SQL text and its list of values side by side, then prepares and binds them on a
 * connection the caller supplies. Table and column names cannot be bound in SQL, so they pass a
 * name check before being joined into the text, while values appear there only as '?'. A name that
 * is refused throws before anything is prepared on the connection.
 */
#include "player/BoundStatement.h"

#include "platform/device/KillPoint.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

namespace store {
namespace {

// The ASCII ranges are spelled out so that the locale has no say: "log_2" passes, while "2log", "a
// b" and the empty name fail.
bool isPlainName(const std::string& name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) {
        return false;
    }
    for (const char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Table and column names go into the SQL text itself, so only plain names are let through.
const std::string& plainName(const std::string& name) {
    if (!isPlainName(name)) {
        throw std::invalid_argument("not a plain table or column name: \"" + name + "\"");
    }
    return name;
}

} // namespace

BoundStatement insertStatement(const std::string& table, const ColumnValues& data) {
    if (data.empty()) {
        throw std::invalid_argument("insert into \"" + table + "\" with no columns");
    }
    BoundStatement statement;
    std::string columns;
    std::string parameters;
    for (const auto& [column, value] : data) {
        if (!columns.empty()) {
            columns += ',';
            parameters += ',';
        }
        columns += plainName(column);
        parameters += '?';
        // Pushed in the same pass that adds its '?', so the nth value belongs to the nth
        // parameter: a=1, b=2 gives "(a,b) values (?,?)" with the values 1, 2.
        statement.values.push_back(value);
    }
    statement.sql =
        "insert into " + plainName(table) + " (" + columns + ") values (" + parameters + ")";
    return statement;
}

BoundStatement updateStatement(const std::string& table, const std::string& key,
                               const std::string& value, const ColumnValues& where) {
    BoundStatement statement;
    statement.sql = "update " + plainName(table) + " set " + plainName(key) + " = ?";
    // The new value goes in first because its '?' stands in the set clause, ahead of those of the
    // condition.
    statement.values.push_back(value);
    std::string condition;
    for (const auto& [column, expected] : where) {
        condition += condition.empty() ? " where " : " and ";
        condition += plainName(column) + " = ?";
        statement.values.push_back(expected);
    }
    statement.sql += condition;
    return statement;
}

bool hasRows(SQLite::Database& connection, const std::string& table, const ColumnValues& where) {
    std::string sql = "select 1 from " + plainName(table);
    std::string condition;
    for (const auto& [column, expected] : where) {
        condition += condition.empty() ? " where " : " and ";
        condition += plainName(column) + " = ?";
    }
    SQLite::Statement query(connection, sql + condition + " limit 1");
    // SQLite numbers parameters from 1; this second pass over where meets the entries in the order
    // that wrote the '?' marks.
    int index = 1;
    for (const auto& [column, expected] : where) {
        query.bind(index++, expected);
    }
    return query.executeStep();
}

int run(SQLite::Database& connection, const BoundStatement& statement) {
    SQLite::Statement command(connection, statement.sql);
    int index = 1;
    for (const auto& value : statement.values) {
        command.bind(index++, value); // copies the text with its byte length
    }
    const int changed = command.exec();
    // Reached only when exec has returned: a statement that fails throws past it.
    engine::killpoint::afterStoreWrite(statement.sql);
    return changed;
}

} // namespace store
