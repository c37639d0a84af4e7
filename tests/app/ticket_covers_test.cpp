// A ticket just opened, with the info panel put away: every cell sits covered at its place, each
// under its own cover, whatever the draw gave.

#include "app/CoverMatch.h"
#include "support/HeadlessGame.h"

#include "support/PngImage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using enginetest::HeadlessGame;
using enginetest::PngImage;

struct WorldPoint {
    double x = 0;
    double y = 0;
};

struct CoverCase {
    std::string scene;
    std::string spriteFolder; // below assets/Sprites
    std::uint64_t seed = 0;
    std::vector<WorldPoint> cells; // main cell n at index n - 1
    bool hasBonus = false;
};

// Names a case in test output.
void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.scene << " seed " << c.seed;
}

const std::vector<WorldPoint> MILLION_CELLS{{-1.5, 2}, {0, 2}, {1.5, 2},
                                            {-1.5, 0}, {0, 0}, {1.5, 0}};
const std::vector<WorldPoint> HALF_MILLION_CELLS{{0, 2},   {-1, 1}, {1, 1},
                                                 {-1, -1}, {1, -1}, {0, -2}};
const WorldPoint BONUS_CELL{0, -3};

// The camera shows 9.6 world units over the 960 px screen, centred on the origin.
constexpr double PIXELS_PER_UNIT = 100;
double screenX(const WorldPoint& p) {
    return 270 + p.x * PIXELS_PER_UNIT;
}
double screenY(const WorldPoint& p) {
    return 480 - p.y * PIXELS_PER_UNIT;
}

// Pictures are 100 px a world unit; the cell template may scale them.
double cellPixelsPerTexel() {
    std::ifstream in(std::filesystem::path(SCRATCH_SOURCE_DIR) / "assets/Prefabs/AmountP.json");
    const auto json = nlohmann::json::parse(in);
    const auto& cell = json.at("objects").at(0);
    return cell.contains("scale") ? cell.at("scale").at(0).get<double>() : 1.0;
}

PngImage picture(const std::string& folder, const std::string& name) {
    const auto file =
        std::filesystem::path(SCRATCH_SOURCE_DIR) / "assets/Sprites" / folder / (name + ".png");
    auto image = PngImage::load(file);
    if (!image) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return *image;
}

class TicketCovers : public ::testing::TestWithParam<CoverCase> {};

TEST_P(TicketCovers, EveryCellIsCoveredByItsOwnCoverAtItsPlace) {
    const CoverCase& c = GetParam();
    const HeadlessGame game;
    const auto shot = game.file("covered.png");
    // The info panel slides in first; once it is away nothing lies over the cells.
    ASSERT_EQ(game.run("wait 0.6\n"
                       "tap ButtonPlay\n"
                       "wait 2\n"
                       "screenshot " +
                           shot.string() + "\nquit\n",
                       {.seed = c.seed, .scene = c.scene}),
              0)
        << game.output() << game.log();
    const std::string log = game.log();
    EXPECT_TRUE(log.find("Lottery won---") != std::string::npos ||
                log.find("-----------------BULLSHIT") != std::string::npos)
        << log;
    EXPECT_EQ(log.find("Texture is empty"), std::string::npos) << log;

    const auto screen = PngImage::load(shot);
    ASSERT_TRUE(screen);
    std::vector<std::string> coverNames;
    std::vector<PngImage> covers;
    for (int n = 1; n <= 6; ++n) {
        coverNames.push_back("cover (" + std::to_string(n) + ")");
        covers.push_back(picture(c.spriteFolder, coverNames.back()));
    }
    coverNames.push_back("coverBonus");
    covers.push_back(picture(c.spriteFolder, "coverBonus"));

    std::vector<std::pair<WorldPoint, std::size_t>> expected; // place, index of its cover
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
        expected.emplace_back(c.cells[i], i);
    }
    if (c.hasBonus) {
        expected.emplace_back(BONUS_CELL, covers.size() - 1);
    }
    const double scale = cellPixelsPerTexel();
    for (const auto& [place, coverIndex] : expected) {
        SCOPED_TRACE("cell at (" + std::to_string(place.x) + ", " + std::to_string(place.y) +
                     ") wants " + coverNames[coverIndex]);
        // Of all the kind's covers, the cell's own matches the screen, and clearly best.
        std::vector<double> distances;
        for (const PngImage& cover : covers) {
            const apptest::PlacedPicture placed{&cover, screenX(place), screenY(place), scale};
            const auto d = apptest::worstBlockDistance(*screen, placed, 4, 16);
            ASSERT_TRUE(d) << "the cover is not opaque in its middle";
            distances.push_back(*d);
        }
        EXPECT_LT(distances[coverIndex], 12.0);
        for (std::size_t other = 0; other < covers.size(); ++other) {
            if (other != coverIndex) {
                EXPECT_GT(distances[other], distances[coverIndex] + 8.0)
                    << coverNames[other] << " looks as close";
            }
        }
    }
    std::filesystem::copy_file(shot,
                               enginetest::keptScreenshotsDir() / ("covers-" + c.scene + "-seed" +
                                                                   std::to_string(c.seed) + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
}

// Seeds for a lost ticket, a main win and (Million) a bonus win, as the draw gives them.
INSTANTIATE_TEST_SUITE_P(
    BothKinds, TicketCovers,
    ::testing::Values(
        CoverCase{"MillionLottery", "MillionLottery", 1, MILLION_CELLS, true},
        CoverCase{"MillionLottery", "MillionLottery", 3, MILLION_CELLS, true},
        CoverCase{"MillionLottery", "MillionLottery", 5, MILLION_CELLS, true},
        CoverCase{"HalfMillionLottery", "HalfMillionLottery", 1, HALF_MILLION_CELLS, false},
        CoverCase{"HalfMillionLottery", "HalfMillionLottery", 3, HALF_MILLION_CELLS, false}),
    [](const ::testing::TestParamInfo<CoverCase>& info) {
        return info.param.scene + "Seed" + std::to_string(info.param.seed);
    });

} // namespace
