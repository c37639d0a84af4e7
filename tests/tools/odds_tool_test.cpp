// The odds tool as a player of the tables would run it: a few thousand tickets per kind, the
// measured win chance read off its report and held against the tables' chance.

#include "support/GameBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun runOdds(const std::string& arguments) {
    const std::string command = enginetest::shellQuoted(std::string(SCRATCH_TOOLS_DIR) + "/odds") +
                                " " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ToolRun run;
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        run.output += buffer;
    }
    const int status = pclose(pipe.release());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(OddsToolTest, MeasuredWinChancesAgreeWithTheTables) {
    struct Case {
        const char* kind;
        const char* line; // the report line of the draw
        double expected;  // percent, from the prize table
    };
    const Case cases[] = {
        {"million", "main wins", 31.6717},
        {"million", "bonus wins", 31.6137},
        {"halfmillion", "main wins", 39.1299},
    };
    constexpr int DRAWS = 20000;
    for (const Case& c : cases) {
        const ToolRun run = runOdds(std::string("--kind ") + c.kind + " --draws " +
                                    std::to_string(DRAWS) + " --seed 7");
        ASSERT_EQ(run.status, 0) << run.output;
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
    for (const char* arguments : {"--kind platinum --draws 10", "--kind million --draws 0"}) {
        EXPECT_NE(runOdds(arguments).status, 0) << arguments;
    }
}

} // namespace
