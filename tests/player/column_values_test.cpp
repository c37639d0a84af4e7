/*
 * Checks the column/value list that insert rows are built from: entries keep the order they were
 * added, and a column can be given just once. The order is compared by column name alone, through
 * columnsOf.
 */
#include "player/ColumnValues.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> columnsOf(const ColumnValues& values) {
    std::vector<std::string> columns;
    for (const auto& [column, value] : values) {
        columns.push_back(column);
    }
    return columns;
}

// The insert's column list follows the order the caller added its entries, not name order.
TEST(ColumnValuesTest, KeepsTheOrderEntriesWereAdded) {
    ColumnValues values{{"timelog", "10:00:00"}, {"datelog", "2024/01/02"}};
    values.add("info", "x");
    values.add("amountp", "5");

    EXPECT_EQ(columnsOf(values),
              (std::vector<std::string>{"timelog", "datelog", "info", "amountp"}));
    EXPECT_EQ(values.size(), 4u);
    EXPECT_FALSE(values.empty());
}

TEST(ColumnValuesTest, RefusesAColumnGivenTwiceAndKeepsTheFirstValue) {
    ColumnValues values{{"user", "Ann"}};
    EXPECT_THROW(values.add("user", "Bob"), std::invalid_argument);
    // The braced list follows the same rule as add(), so a duplicate throws during construction.
    EXPECT_THROW((ColumnValues{{"user", "Ann"}, {"user", "Bob"}}), std::invalid_argument);

    ASSERT_EQ(values.size(), 1u);
    // Ann proves that the refused add() changed nothing before it threw.
    EXPECT_EQ(values.begin()->second, "Ann");
}

} // namespace
