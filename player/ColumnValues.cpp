/*
 * Collects column and value pairs in order; the list constructor passes each pair through add, so
 * a repeated column throws there too.
 */
#include "player/ColumnValues.h"

#include <algorithm>
#include <stdexcept>

ColumnValues::ColumnValues(std::initializer_list<Entry> entries) {
    for (const auto& [column, value] : entries) {
        add(column, value);
    }
}

void ColumnValues::add(std::string column, std::string value) {
    // The comparison is exact, so "Id" and "id" count as two columns.
    const bool taken = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const Entry& entry) { return entry.first == column; });
    if (taken) {
        throw std::invalid_argument("column given twice: " + column);
    }
    entries_.emplace_back(std::move(column), std::move(value));
}
