/*
 * Checks the two stored forms of a ticket's state: cell layouts as JSON text, and scratch masks as
 * a binary blob with a version in its first byte. Values must come back equal after a round trip,
 * and input that cannot be read must throw std::invalid_argument rather than yield part of a
 * ticket. Blobs of version 1 are built by hand here, since they must still be readable, and a size
 * check keeps the current form compact.
 */
#include "player/TicketInPlayCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The last cell makes the JSON escape its quotes and carries a zero amount and empty picture
// names. The coordinates are all exact in binary floating point, so the round trip can be compared
// with plain equality.
const std::vector<CellPlan> CELLS = {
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
    for (const CellPlan& cell : CELLS) {
        EXPECT_EQ(store::cellFromJson(store::cellToJson(cell)), cell);
    }
}

TEST(TicketInPlayCodecTest, CellsThatCannotBeReadAreRefused) {
    // In order: empty text, text that is not JSON, an object where a list belongs, elements that
    // are not objects, a cell without y and z, and a number as the name.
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
    full[7] = 0x0F;
    const std::vector<KeptCellState> states = {
        {"Amount1250", false, {0x00, 0x80, 0x01}},
        {"AmountBonus", true, full},
        {"Amount3", true, {}},
    };
    EXPECT_EQ(store::statesFromBlob(store::statesToBlob(states)), states);
    EXPECT_TRUE(store::statesFromBlob(store::statesToBlob({})).empty());
    // An empty blob is valid and means no cells, which is why the cuts in the damage test start at
    // one byte.
    EXPECT_TRUE(store::statesFromBlob({}).empty());
}

// What the build before this one wrote (version 1): the cells' records as they stand.
std::vector<std::uint8_t> plainBlob(const std::string& name, std::uint8_t revealed,
                                    const std::vector<std::uint8_t>& mask) {
    // The name length is followed by a fixed zero byte, so this helper suits names of at most 255
    // bytes.
    std::vector<std::uint8_t> blob{1, static_cast<std::uint8_t>(name.size()), 0};
    blob.insert(blob.end(), name.begin(), name.end());
    blob.push_back(revealed);
    const auto size = static_cast<std::uint32_t>(mask.size());
    // The mask length takes four bytes, lowest first: a mask of 3 bytes writes 3, 0, 0, 0.
    for (int i = 0; i < 4; ++i) {
        blob.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    }
    blob.insert(blob.end(), mask.begin(), mask.end());
    return blob;
}

TEST(TicketInPlayCodecTest, ScratchStateKeptByTheBuildBeforeReadsAsItWas) {
    const std::vector<KeptCellState> kept = {{"Amount1", true, {1, 2, 3}}};
    EXPECT_EQ(store::statesFromBlob(plainBlob("Amount1", 1, {1, 2, 3})), kept);
}

// A ticket's covers half scratched in strokes, as a player leaves them: what a save writes is
// a small part of the masks it keeps.
TEST(TicketInPlayCodecTest, AScratchedTicketIsSavedInAFewHundredBytes) {
    constexpr int SIDE = 128;
    std::vector<KeptCellState> states;
    std::size_t maskBytes = 0;
    for (int cell = 0; cell < 7; ++cell) {
        std::vector<std::uint8_t> mask(SIDE * SIDE / 8, 0);
        for (int y = 10 + cell; y < 100; ++y) { // a zig-zag band of 30-pixel strokes
            // The band moves right three pixels a row and then jumps back: for cell 0, row 19
            // starts at 57 and row 20 at 60 % 60 = 0. A start is at most 59, so the last pixel set
            // is 108, inside the 128-pixel side.
            const int from = (y * 3 + cell * 7) % 60;
            for (int x = from; x < from + 50 && x < SIDE; ++x) {
                // One bit per pixel, row by row, lowest bit first: x 30 in row 10 is pixel 1310,
                // which is bit 6 of byte 163.
                mask[static_cast<std::size_t>(y * SIDE + x) / 8] |=
                    static_cast<std::uint8_t>(1u << ((y * SIDE + x) % 8));
            }
        }
        maskBytes += mask.size();
        states.push_back({"Amount" + std::to_string(cell), cell == 6, mask});
    }
    const std::vector<std::uint8_t> blob = store::statesToBlob(states);
    EXPECT_EQ(store::statesFromBlob(blob), states);
    // Seven masks of 2048 bytes make 14336, so the blob must stay below 1433 bytes.
    EXPECT_LT(blob.size(), maskBytes / 10) << blob.size() << " bytes for " << maskBytes;
}

TEST(TicketInPlayCodecTest, ScratchStateThatIsCutDamagedOrOfAnotherVersionIsRefused) {
    const std::vector<std::uint8_t> good = store::statesToBlob({{"Amount1", true, {1, 2, 3}}});
    std::vector<std::vector<std::uint8_t>> bad;
    for (std::size_t cut = 1; cut < good.size(); ++cut) {
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    const std::vector<std::uint8_t> plain = plainBlob("Amount1", 1, {1, 2, 3});
    for (std::size_t cut = 2; cut < plain.size(); ++cut) { // 1: the version alone, no cells
        bad.emplace_back(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    std::vector<std::uint8_t> otherVersion = good;
    otherVersion[0] = 3;
    bad.push_back(otherVersion);
    bad.push_back(plainBlob("Amount1", 5, {1, 2, 3})); // a revealed flag that is neither
    std::vector<std::uint8_t> longer = good;           // the length it claims is not its own
    longer[1] += 1;
    bad.push_back(longer);
    std::vector<std::uint8_t> huge = good; // nor a length no ticket could have
    huge[4] = 0x7F;
    bad.push_back(huge);
    std::vector<std::uint8_t> damaged = good;
    // The version and the claimed length are still right here, so only a check of the contents can
    // notice the change.
    damaged.back() ^= 0x55;
    bad.push_back(damaged);
    for (const auto& blob : bad) {
        SCOPED_TRACE(::testing::PrintToString(blob));
        EXPECT_THROW(store::statesFromBlob(blob), std::invalid_argument);
    }
}

} // namespace
