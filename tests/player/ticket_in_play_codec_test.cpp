/*
 * Round-trips a ticket's cells through JSON and its scratch state through a binary blob, then
 * feeds the decoders damaged input. Decoding has to give back equal values, and unreadable input
 * has to throw std::invalid_argument rather than give a partial result.
 */
#include "player/TicketInPlayCodec.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The coordinates are fractions a float holds exactly, so comparing with == after the trip through
// text is fair. The third cell brings quotes, an apostrophe and empty strings.
const std::vector<KeptCell> CELLS = {
    {"Amount1250",
     1,
     250,
     "Sprites/MillionLottery/number250",
     "Sprites/MillionLottery/cover (1)",
     {-1.5f, 2.0f, 0.0f}},
    {"Amount6150",
     6,
     150,
     "Sprites/MillionLottery/number150",
     "Sprites/MillionLottery/cover (6)",
     {1.5f, 0.0f, 0.0f}},
    {"O'Neil \"cell\"", 2, 0, "", "", {0.0f, -3.0f, 0.25f}},
};

TEST(TicketInPlayCodecTest, CellsComeBackAsTheyWere) {
    EXPECT_EQ(store::cellsFromJson(store::cellsToJson(CELLS)), CELLS);
    EXPECT_TRUE(store::cellsFromJson(store::cellsToJson({})).empty());
    for (const KeptCell& cell : CELLS) {
        EXPECT_EQ(store::cellFromJson(store::cellToJson(cell)), cell);
    }
}

TEST(TicketInPlayCodecTest, CellsThatCannotBeReadAreRefused) {
    // These run from no JSON at all to nearly right: an object in place of the array, items that
    // are not objects, a cell without y and z, and a name that is a number.
    const std::vector<std::string> bad = {
        "",
        "not json",
        "{\"name\":\"Amount1\"}",
        "[1, 2]",
        "[{\"name\":\"Amount1\",\"id\":1,\"amount\":25,\"picture\":\"p\",\"cover\":\"c\",\"x\":0}]",
        "[{\"name\":5,\"id\":1,\"amount\":25,\"picture\":\"p\",\"cover\":\"c\",\"x\":0,\"y\":0,"
        "\"z\":0}]",
    };
    for (const std::string& json : bad) {
        SCOPED_TRACE(json);
        EXPECT_THROW(store::cellsFromJson(json), std::invalid_argument);
    }
    EXPECT_THROW(store::cellFromJson("[]"), std::invalid_argument);
}

TEST(TicketInPlayCodecTest, ScratchStateComesBackAsItWas) {
    std::vector<std::uint8_t> full(2048, 0xFF);
    // One odd byte in a long run makes a shifted or wrongly repeated byte visible.
    full[7] = 0x0F;
    const std::vector<KeptCellState> states = {
        {"Amount1250", false, {0x00, 0x80, 0x01}},
        {"AmountBonus", true, full},
        {"Amount3", true, {}},
    };
    EXPECT_EQ(store::statesFromBlob(store::statesToBlob(states)), states);
    EXPECT_TRUE(store::statesFromBlob(store::statesToBlob({})).empty());
    // A blob without even a version byte also reads as no cells.
    EXPECT_TRUE(store::statesFromBlob({}).empty());
}

TEST(TicketInPlayCodecTest, ScratchStateThatIsCutOrOfAnotherVersionIsRefused) {
    const std::vector<std::uint8_t> good = store::statesToBlob({{"Amount1", true, {1, 2, 3}}});
    std::vector<std::vector<std::uint8_t>> bad;
    for (std::size_t cut = 2; cut < good.size(); ++cut) { // 1: the version alone, no cells
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    std::vector<std::uint8_t> otherVersion = good;
    otherVersion[0] = 2;
    bad.push_back(otherVersion);
    std::vector<std::uint8_t> badFlag = good;
    // This is index 10, the flag of the only cell; 5 must not pass for true.
    badFlag[1 + 2 + 7] = 5; // after the version, the name's length and "Amount1"
    bad.push_back(badFlag);
    for (const auto& blob : bad) {
        SCOPED_TRACE(blob.size());
        EXPECT_THROW(store::statesFromBlob(blob), std::invalid_argument);
    }
}

} // namespace
