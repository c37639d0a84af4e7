#pragma once
// Column-to-value text for one row, kept in the order the entries were added, because that order
// is the order of the columns in the insert.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class ColumnValues {
public:
    using Entry = std::pair<std::string, std::string>;

    ColumnValues() = default;
    ColumnValues(std::initializer_list<Entry> entries);

    // Throws std::invalid_argument when the column is already there: a row names a column once.
    void add(std::string column, std::string value);

    bool empty() const noexcept { return entries_.empty(); }
    std::size_t size() const noexcept { return entries_.size(); }
    std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }

    bool operator==(const ColumnValues&) const = default;

private:
    std::vector<Entry> entries_;
};
