// The odds tool as a player of the tables would run it: a few thousand tickets per kind, the
// measured win chance read off its report and held against the tables' chance.

#include "support/Process.h"
#include "ticket/TicketKind.h"
#include "ticket/TicketOdds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

enginetest::ProcessResult runOdds(std::vector<std::string> arguments) {
    return enginetest::runProcess(
        {.program = std::string(SCRATCH_TOOLS_DIR) + "/odds", .arguments = std::move(arguments)});
}

TEST(OddsToolTest, MeasuredWinChancesAgreeWithTheTables) {
    // A draw's win chance from the prize table: the sum of its tiers' chances, in percent.
    const auto percent = [](const TicketKind& kind, int amountMaximum) {
        const std::vector<double> chances = resultChances(buildLottery(kind), amountMaximum);
        return 100.0 * std::accumulate(chances.begin(), chances.end(), 0.0);
    };
    constexpr int ALL = std::numeric_limits<int>::max();
    struct Case {
        const char* kind;
        const char* line; // the report line of the draw
        double expected;  // percent
    };
    const Case cases[] = {
        {"million", "main wins", percent(millionKind(), ALL)},
        {"million", "bonus wins", percent(millionKind(), millionKind().amountBonusMaximum)},
        {"halfmillion", "main wins", percent(halfMillionKind(), ALL)},
    };
    constexpr int DRAWS = 20000;
    for (const Case& c : cases) {
        const auto run =
            runOdds({"--kind", c.kind, "--draws", std::to_string(DRAWS), "--seed", "7"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::regex line(std::string(c.line) + R"(\s+\d+\s+([0-9.]+)%)");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.output, match, line)) << run.output;
        const double observed = std::stod(match[1].str());
        const double p = c.expected / 100.0;
        const double sd = std::sqrt(p * (1.0 - p) / DRAWS) * 100.0;
        EXPECT_NEAR(observed, c.expected, 6.0 * sd) << c.kind << " " << c.line;
    }
}

TEST(OddsToolTest, RefusesAnUnknownKindAndNoDraws) {
    const std::vector<std::vector<std::string>> refused{{"--kind", "platinum", "--draws", "10"},
                                                        {"--kind", "million", "--draws", "0"}};
    for (const auto& arguments : refused) {
        const auto run = runOdds(arguments);
        EXPECT_NE(run.exitCode, 0) << run.output;
    }
}

} // namespace
