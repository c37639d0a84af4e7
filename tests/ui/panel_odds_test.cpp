// The odds panel as a player opens it, from the home screen and from a ticket's info panel: its
// figures must be the ones the odds tool works out from the same tables.

#include "ui/PanelOddsScript.h"

#include "home/HomeFixture.h"
#include "support/Process.h"
#include "ticket/OddsSheet.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

constexpr const char* CONTENT = "Canvas/PanelOdds/Frame/ScrollView/Viewport/Content";

// The figures the odds tool reports as expected, in percent.
struct ToolFigures {
    // A figure missing from the tool's output stays at -1, which the tests' checks for more than
    // zero then catch instead of comparing against nonsense.
    double mainWins = -1.0;
    double bonusWins = -1.0;
    double returned = -1.0;
};

// Runs the real tool and picks the numbers out of its printed report. The expected figures are
// taken and not the drawn results, so ten draws are enough. A change to the report's wording
// breaks these patterns.
ToolFigures oddsToolFigures(const std::string& kind) {
    const std::string output =
        enginetest::runProcess({.program = std::string(SCRATCH_TOOLS_DIR) + "/odds",
                                .arguments = {"--kind", kind, "--draws", "10", "--seed", "1"}})
            .output;
    ToolFigures figures;
    std::smatch match;
    // The dot does not match a line break, so the bracket with the expected figure has to follow
    // on the same line as its label.
    if (std::regex_search(output, match, std::regex(R"(main wins.*\(expected\s+([0-9.]+)%)"))) {
        figures.mainWins = std::stod(match[1].str());
    }
    if (std::regex_search(output, match, std::regex(R"(bonus wins.*\(expected\s+([0-9.]+)%)"))) {
        figures.bonusWins = std::stod(match[1].str());
    }
    if (std::regex_search(output, match, std::regex(R"(returned \(expected ([0-9.]+)%\))"))) {
        figures.returned = std::stod(match[1].str());
    }
    return figures;
}

// Builds the text the panel should show: 31.67 with two decimals becomes "31.67 %". The doubled
// sign in the format prints a single one.
std::string percent(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f %%", decimals, value);
    return buffer;
}

class PanelOddsTest : public HomeFixture {
protected:
    // Row names come from the panel script's own rowName, so the tests follow if the naming scheme
    // changes. The row must exist; use hasRow() to ask whether it does.
    std::string value(const std::string& kind, const std::string& what) {
        return text(std::string(CONTENT) + "/" + PanelOddsScript::rowName(kind, what) + "/Value")
            .text;
    }
    bool hasRow(const std::string& kind, const std::string& what) {
        return scene().findPath(std::string(CONTENT) + "/" +
                                PanelOddsScript::rowName(kind, what)) != nullptr;
    }
};

TEST_F(PanelOddsTest, HomeButtonOpensTheFiguresTheOddsToolWorksOut) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f); // the greeting's band lies over the button
    EXPECT_EQ(scaleOf("Canvas/PanelOdds"), 0.0f);
    tap("Canvas/ButtonOdds");
    ASSERT_EQ(scaleOf("Canvas/PanelOdds"), 1.0f);

    const ToolFigures million = oddsToolFigures("million");
    ASSERT_GT(million.mainWins, 0.0);
    ASSERT_GT(million.bonusWins, 0.0);
    ASSERT_GT(million.returned, 0.0);
    // Only the start is compared, because the row may go on after the percentage. The payback row
    // is compared whole.
    EXPECT_EQ(value("million", "AnyMain").rfind(percent(million.mainWins, 2), 0), 0u)
        << value("million", "AnyMain");
    EXPECT_EQ(value("million", "AnyBonus").rfind(percent(million.bonusWins, 2), 0), 0u)
        << value("million", "AnyBonus");
    EXPECT_EQ(value("million", "Payback"), percent(million.returned, 1) + " of the price");
    // The figures the game's players are promised.
    EXPECT_EQ(value("million", "AnyMain").rfind("31.67 %", 0), 0u);
    // These fixed texts stand beside the comparison with the tool. If panel and tool drifted
    // together after a change to a prize table, only these would fail.
    EXPECT_EQ(value("million", "AnyBonus").rfind("31.61 %", 0), 0u);
    EXPECT_EQ(value("million", "Payback"), "116.8 % of the price");

    const ToolFigures half = oddsToolFigures("halfmillion");
    // Only the main figure is asserted, as this kind has no bonus row, which is checked further
    // down.
    ASSERT_GT(half.mainWins, 0.0);
    EXPECT_EQ(value("halfmillion", "AnyMain").rfind(percent(half.mainWins, 2), 0), 0u);
    EXPECT_EQ(value("halfmillion", "Payback"), percent(half.returned, 1) + " of the price");
    EXPECT_EQ(value("halfmillion", "AnyMain").rfind("39.13 %", 0), 0u);
    EXPECT_EQ(value("halfmillion", "Payback"), "66.3 % of the price");

    // Every prize of each table, each with its chance; a bonus table only for the Million.
    for (const auto& [key, kind] :
         {std::pair{"million", &millionKind()}, std::pair{"halfmillion", &halfMillionKind()}}) {
        // The sheet is computed from the same kind the panel lists, so each prize amount names a
        // row, such as Main1000000, and its chance gives the text.
        const OddsSheet sheet = oddsSheet(*kind);
        for (const OddsLine& line : sheet.mainPrizes) {
            EXPECT_EQ(value(key, "Main" + std::to_string(line.amount)), oneIn(line.chance));
        }
    }
    EXPECT_TRUE(hasRow("million", "Bonus25"));
    EXPECT_FALSE(hasRow("halfmillion", "AnyBonus"));
    EXPECT_EQ(value("million", "Main1000000"), "1 in 599,999");
}

TEST_F(PanelOddsTest, ClosingThrowsTheRowsAwayAndReopeningListsThemOnce) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    runSeconds(3.5f);
    tap("Canvas/ButtonOdds");
    const std::size_t rows = scene().findWithTag(PanelOddsScript::ROW_TAG).size();
    // Makes sure the list was filled, since comparing two empty lists later would prove nothing.
    ASSERT_GT(rows, 20u);
    tap("Canvas/PanelOdds/Frame/ButtonCloseOdds");
    EXPECT_EQ(scaleOf("Canvas/PanelOdds"), 0.0f);
    EXPECT_TRUE(scene().findWithTag(PanelOddsScript::ROW_TAG).empty());
    tap("Canvas/ButtonOdds");
    runFrames(1);
    // Rows kept from the first opening would make this count larger than before.
    EXPECT_EQ(scene().findWithTag(PanelOddsScript::ROW_TAG).size(), rows);
}

TEST_F(PanelOddsTest, ATicketsInfoPanelOpensTheOddsToo) {
    seedPlayer("Ann", "2026/12/23", 100);
    startHome();
    tap("Canvas/ButtonMillion");
    // Gives the sale and the scene change time to finish before the new scene is looked at.
    runSeconds(1.5f);
    ASSERT_EQ(scene().name(), "MillionLottery");
    // The info panel's button is reachable without opening anything first, so it must be up when
    // the ticket scene begins.
    tap("Canvas/PanelInfo/ButtonOdds");
    ASSERT_EQ(scaleOf("Canvas/PanelOdds"), 1.0f);
    // The same payback as on the home screen, so both ways in lead to the same figures.
    EXPECT_EQ(value("million", "Payback"), "116.8 % of the price");
    tap("Canvas/PanelOdds/Frame/ButtonCloseOdds");
    EXPECT_EQ(scaleOf("Canvas/PanelOdds"), 0.0f);
}

} // namespace
