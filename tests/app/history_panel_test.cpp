// The points history as a player opens it after a few postings, on the real binary: one row a
// posting, newest first, takings in red with their sign and the welcome bonus in blue.

#include "support/HeadlessGame.h"

#include "player/StoreQueries.h"
#include "support/PngImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::HeadlessGame;
using enginetest::PngImage;
using enginetest::Rgba;

// A row's cream background, as the row template colours it.
bool isRowBackground(const Rgba& c) {
    return enginetest::near(c, {252, 245, 224, 255}, 6);
}
bool isRed(const Rgba& c) {
    return c.r > 190 && c.g < 70 && c.b < 70;
}
bool isBlue(const Rgba& c) {
    return c.b > 170 && c.r < 70 && c.g < 70;
}

struct RowBand {
    int top = 0;
    int bottom = 0; // one past the last line
};

// The rows of the list, top to bottom, found down a column left of the row texts.
std::vector<RowBand> rowBands(const PngImage& shot, int column, int fromY, int toY) {
    std::vector<RowBand> bands;
    bool inside = false;
    for (int y = fromY; y < toY; ++y) {
        const bool row = isRowBackground(shot.at(column, y));
        if (row && !inside) {
            bands.push_back({y, y});
        }
        if (row) {
            bands.back().bottom = y + 1;
        }
        inside = row;
    }
    return bands;
}

struct AmountInk {
    int red = 0;
    int blue = 0;
};

// The amount sits at the row's right end, on its first line.
AmountInk amountInk(const PngImage& shot, const RowBand& row) {
    AmountInk ink;
    for (int y = row.top; y < row.top + 44 && y < row.bottom; ++y) {
        for (int x = 330; x < 500; ++x) {
            const Rgba c = shot.at(x, y);
            ink.red += isRed(c) ? 1 : 0;
            ink.blue += isBlue(c) ? 1 : 0;
        }
    }
    return ink;
}

// The first Million ticket of a run with this seed wins nothing.
constexpr std::uint64_t LOSING_MILLION_SEED = 1;

TEST(HistoryPanel, ShowsTheBonusAndTwoPurchasesNewestFirstInTheirColours) {
    const HeadlessGame game;
    const auto shot = game.file("history.png");
    ASSERT_EQ(game.run("frames 5\n"
                       "tap ButtonNPAads\n"
                       "tap InputName\n"
                       "type Ann\n"
                       "tap ButtonConfirm\n"
                       "frames 5\n"
                       // A lost Million ticket, then a Half-Million one left for later
                       // (its toast gone before the panel opens).
                       "tap ButtonMillion\n"
                       "wait 1\n"
                       "tap ButtonPlay\n"
                       "wait 0.5\n"
                       "scratch Amount*\n"
                       "wait 5\n"
                       "frames 5\n"
                       "tap ButtonHalfMillion\n"
                       "wait 1\n"
                       "tap ButtonHome\n"
                       "wait 3.5\n"
                       "tap ButtonHistory\n"
                       "wait 0.5\n"
                       "screenshot " +
                           shot.string() + "\nquit\n",
                       {.seed = LOSING_MILLION_SEED, .scene = ""}),
              0)
        << game.output() << game.log();
    ASSERT_THAT(inspect::strings(game.dbFile(),
                                 "select amountp || '|' || amountn || '|' || info from log "
                                 "order by id desc"),
                ::testing::ElementsAre("0|30|You bought new Scratch Game - HalfMillion Game",
                                       "0|25|You bought new Scratch Game - Million Game",
                                       "500|0|First Time bonus"));
    std::filesystem::copy_file(shot, enginetest::keptScreenshotsDir() / "history-panel.png",
                               std::filesystem::copy_options::overwrite_existing);

    const auto image = PngImage::load(shot);
    ASSERT_TRUE(image);
    const auto rows = rowBands(*image, 56, 140, 800);
    ASSERT_EQ(rows.size(), 3u);
    for (const RowBand& row : rows) {
        EXPECT_GE(row.bottom - row.top, 50) << "row at " << row.top;
    }
    const AmountInk halfMillion = amountInk(*image, rows[0]);
    const AmountInk million = amountInk(*image, rows[1]);
    const AmountInk bonus = amountInk(*image, rows[2]);
    EXPECT_GT(halfMillion.red, 80);
    EXPECT_EQ(halfMillion.blue, 0);
    EXPECT_GT(million.red, 80);
    EXPECT_EQ(million.blue, 0);
    EXPECT_GT(bonus.blue, 80);
    EXPECT_EQ(bonus.red, 0);
}

} // namespace
