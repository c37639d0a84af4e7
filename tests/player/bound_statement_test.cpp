/*
 * Checks that insertStatement and updateStatement turn column/value pairs into SQL text with one
 * `?` per value, and return the values in a separate list. Text and list are tied by position: the
 * nth `?` takes the nth value, so both are compared in full. Names cannot be bound and go into the
 * text itself, so the last test puts bad names in each place a name can stand.
 */
#include "player/BoundStatement.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(BoundStatementTest, InsertListsColumnsInTheOrderAddedAndBindsEveryValue) {
    const store::BoundStatement statement =
        store::insertStatement("log", {{"datelog", "2024/05/01"},
                                       {"timelog", "09:00:00"},
                                       {"amountp", "250"},
                                       {"amountn", "0"},
                                       {"info", "O'Neil's \"bonus\""}});

    EXPECT_EQ(statement.sql,
              "insert into log (datelog,timelog,amountp,amountn,info) values (?,?,?,?,?)");
    // Quotes stay as given, neither doubled nor escaped, because a bound value is not parsed as
    // SQL.
    EXPECT_EQ(statement.values, (std::vector<std::string>{"2024/05/01", "09:00:00", "250", "0",
                                                          "O'Neil's \"bonus\""}));
}

TEST(BoundStatementTest, UpdateBindsTheValueAndEachCondition) {
    // Without conditions the `where` clause is left out altogether.
    EXPECT_EQ(store::updateStatement("settings", "totalamount", "40", {}).sql,
              "update settings set totalamount = ?");

    const store::BoundStatement statement =
        store::updateStatement("settings", "totalamount", "40", {{"user", "Ann"}, {"id", "3"}});
    EXPECT_EQ(statement.sql, "update settings set totalamount = ? where user = ? and id = ?");
    // The new value comes first, then the conditions in the order given: 40, Ann, 3.
    EXPECT_EQ(statement.values, (std::vector<std::string>{"40", "Ann", "3"}));
}

// Names are the one part spliced into the SQL text, so anything but a plain name is refused.
TEST(BoundStatementTest, RefusesAnEmptyRowAndNamesThatAreNotPlain) {
    EXPECT_THROW(store::insertStatement("log", {}), std::invalid_argument);

    const std::vector<std::string> badNames = {
        "", "log; drop table log", "'log'", "1table", "user name", "info\"", "a-b"};
    for (const auto& bad : badNames) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(store::insertStatement(bad, {{"info", "x"}}), std::invalid_argument);
        EXPECT_THROW(store::insertStatement("log", {{bad, "x"}}), std::invalid_argument);
        EXPECT_THROW(store::updateStatement(bad, "info", "x", {}), std::invalid_argument);
        EXPECT_THROW(store::updateStatement("log", bad, "x", {}), std::invalid_argument);
        EXPECT_THROW(store::updateStatement("log", "info", "x", {{bad, "y"}}),
                     std::invalid_argument);
    }
    // An underscore in front and a digit after the first character still count as plain.
    EXPECT_NO_THROW(store::insertStatement("_log2", {{"amount_p", "1"}}));
}

} // namespace
