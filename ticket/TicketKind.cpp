/*
 * Holds the fixed data of the two ticket kinds and derives from it what a draw and a scene need.
 * makeKind joins each kind's own figures with those common to both, and millionKind and
 * halfMillionKind keep the result for the rest of the run. Lookup by id or key leads to these two
 * objects. buildLottery turns the prize rows into a ScratchLottery, taking each win rate from
 * winRateOf, and the remaining functions build picture paths and cell positions.
 */
#include "ticket/TicketKind.h"

#include <array>
#include <stdexcept>

namespace {

// The Million cells run in rows of three: x steps by 1.5 from -1.5, and after the third cell the
// row drops by 2.
std::vector<engine::Vec2> rowsOfThree(int count) {
    std::vector<engine::Vec2> positions;
    float x = -1.5f;
    float y = 2.0f;
    for (int n = 1; n <= count; ++n) {
        positions.push_back({x, y});
        // The row breaks once, after the third cell. For six cells this gives (-1.5, 2), (0, 2),
        // (1.5, 2), then (-1.5, 0), (0, 0), (1.5, 0).
        if (n == 3) {
            x = -1.5f;
            y -= 2.0f;
        } else {
            x += 1.5f;
        }
    }
    return positions;
}

// The prize table's winners column, the Million's: the Half-Million's repeats it, though only
// its fixed rates count there.
constexpr std::array<int, 11> WINNERS{10,    2,     70,     5000,   8750,   20000,
                                      15000, 21000, 156000, 290000, 1070000};

// fixedWinRate counts only under WinRateRule::Fixed, so the Million's rows leave it at 0.
struct Prize {
    int amount = 0;
    int fixedWinRate = 0;
    std::string_view pictureName;
};

// What sets one kind apart; every kind has six million tickets of six cells, three equal
// pictures win.
struct KindData {
    TicketKindId id = TicketKindId::Million;
    // The views do not own their text. Both kinds fill them with string literals, which last as
    // long as the program.
    std::string_view name;
    std::string_view key;
    std::string_view sceneName;
    std::string_view mainDir;
    int price = 0;
    bool hasBonus = false;
    int amountBonusMaximum = 0;
    int mainThreshold = 0;
    int bonusThreshold = 0;
    WinRateRule winRateRule = WinRateRule::Fixed;
    // Sized by WINNERS because makeKind pairs the two by index. An extra prize does not compile,
    // but a missing one would silently become a row with amount 0.
    std::array<Prize, WINNERS.size()> prizes;
    std::vector<engine::Vec2> cellPositions;
    float resultLineY = 0.0f;
};

TicketKind makeKind(const KindData& d) {
    TicketKind kind;
    kind.id = d.id;
    kind.name = d.name;
    kind.key = d.key;
    kind.sceneName = d.sceneName;
    kind.mainDir = d.mainDir;
    kind.price = d.price;
    kind.totalLotteries = 6000000;
    kind.totalNumbers = 6;
    kind.picsToWin = 3;
    kind.hasBonus = d.hasBonus;
    kind.amountBonusMaximum = d.amountBonusMaximum;
    kind.mainThreshold = d.mainThreshold;
    kind.bonusThreshold = d.bonusThreshold;
    kind.winRateRule = d.winRateRule;
    // Row i takes its winners from WINNERS[i], so the order of the prizes matters: the Million's
    // first row becomes 1000000 with 10 winners, its last 25 with 1070000.
    for (std::size_t i = 0; i < d.prizes.size(); ++i) {
        const Prize& p = d.prizes[i];
        kind.prizeRows.push_back({p.amount, WINNERS[i], p.fixedWinRate, p.pictureName});
    }
    kind.cellPositions = d.cellPositions;
    kind.resultLineY = d.resultLineY;
    return kind;
}

} // namespace

// Built on the first call and kept, so the reference stays valid and later calls return the same
// object.
const TicketKind& millionKind() {
    static const TicketKind kind = makeKind({
        .id = TicketKindId::Million,
        .name = "Million",
        .key = "million",
        .sceneName = "MillionLottery",
        .mainDir = "Sprites/MillionLottery/",
        .price = 25,
        .hasBonus = true,
        .amountBonusMaximum = 500,
        .mainThreshold = 20,
        .bonusThreshold = 15,
        .winRateRule = WinRateRule::FromWinners,
        .prizes = {{{1000000, 0, "number1000000"},
                    {100000, 0, "number100000"},
                    {10000, 0, "number10000"},
                    {1000, 0, "number1000"},
                    {500, 0, "number500"},
                    {250, 0, "number250"},
                    {150, 0, "number150"},
                    {125, 0, "number125"},
                    {100, 0, "number100"},
                    {50, 0, "number50"},
                    {25, 0, "number25"}}},
        .cellPositions = rowsOfThree(6),
        .resultLineY = 1.0f, // between the rows at y 2 and y 0
    });
    return kind;
}

// Built once like the Million. The cells form a ring, from cell 1 at the top (0, 2) through two
// pairs to cell 6 at the bottom (0, -2).
const TicketKind& halfMillionKind() {
    static const TicketKind kind = makeKind({
        .id = TicketKindId::HalfMillion,
        .name = "Half-Million",
        .key = "halfmillion",
        .sceneName = "HalfMillionLottery",
        .mainDir = "Sprites/HalfMillionLottery/",
        .price = 30,
        .hasBonus = false,
        .amountBonusMaximum = 0,
        .mainThreshold = 15,
        .bonusThreshold = 0,
        .winRateRule = WinRateRule::Fixed,
        .prizes = {{{500000, 750000, "number500000"},
                    {25000, 300000, "number25000"},
                    {5000, 9500, "number5000"},
                    {500, 400, "number500"},
                    {350, 2000, "number350"},
                    {200, 72, "number200"},
                    {180, 1200, "number180"},
                    {150, 100, "number150"},
                    {90, 490, "number90"},
                    {60, 18, "number60"},
                    {30, 4, "number30"}}},
        .cellPositions = {{0, 2}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {0, -2}},
        .resultLineY = 0.0f, // between the cells at y 1 and y -1
    });
    return kind;
}

const TicketKind& ticketKind(TicketKindId id) {
    // Every id other than Million gives the Half-Million, so a new kind needs its own branch here
    // as well as a place in parseTicketKind's list.
    return id == TicketKindId::Million ? millionKind() : halfMillionKind();
}

// The key must match exactly, including case: "million" is found, while "Million" gives an empty
// result.
std::optional<TicketKindId> parseTicketKind(std::string_view key) {
    for (const TicketKindId id : {TicketKindId::Million, TicketKindId::HalfMillion}) {
        if (ticketKind(id).key == key) {
            return id;
        }
    }
    return std::nullopt;
}

// Under FromWinners the rate is tickets per winner in whole numbers: 6000000 / 10 is 600000, and
// 6000000 / 1070000 is cut to 5. A total smaller than the number of winners gives 0. Under Fixed
// neither the winners nor the total is looked at.
int winRateOf(const TicketKind& kind, const PrizeRow& row, int totalLotteries) {
    if (kind.winRateRule == WinRateRule::Fixed) {
        return row.fixedWinRate;
    }
    // Guards the division below; a fixed rate has already been returned and needs no winners.
    if (row.winners <= 0) {
        throw std::invalid_argument("prize row " + std::to_string(row.amount) +
                                    " has no winners to derive a win rate from");
    }
    return totalLotteries / row.winners;
}

// The total passed in, not the kind's own, sets the derived rates: with 3000000 tickets the
// Million's top prize gets 300000 instead of 600000. Fixed rates stay the same. An exception from
// winRateOf leaves no lottery behind.
ScratchLottery buildLottery(const TicketKind& kind, int totalLotteries, bool hasBonus,
                            int amountBonusMaximum) {
    ScratchLottery lottery;
    lottery.SetTotalLotteries(totalLotteries);
    for (const PrizeRow& row : kind.prizeRows) {
        lottery.AddAmount(WinAmount(row.amount, row.winners, winRateOf(kind, row, totalLotteries),
                                    pictureResource(kind, row.pictureName)));
    }
    lottery.SetBonus(hasBonus);
    lottery.SetBonusMaximum(amountBonusMaximum);
    return lottery;
}

ScratchLottery buildLottery(const TicketKind& kind) {
    return buildLottery(kind, kind.totalLotteries, kind.hasBonus, kind.amountBonusMaximum);
}

// No separator is added, so mainDir has to end in a slash: "Sprites/MillionLottery/" and
// "number500" give "Sprites/MillionLottery/number500".
std::string pictureResource(const TicketKind& kind, std::string_view pictureName) {
    std::string path(kind.mainDir);
    path += pictureName;
    return path;
}

// The number goes in parentheses after a space, as in "cover (3)", and is not checked against the
// kind's cells.
std::string coverResource(const TicketKind& kind, int n) {
    return pictureResource(kind, "cover (" + std::to_string(n) + ")");
}

std::string bonusCoverResource(const TicketKind& kind) {
    return pictureResource(kind, "coverBonus");
}

std::string nothingPictureResource(const TicketKind& kind) {
    return pictureResource(kind, "numberNothing");
}

// Cells count from 1, the vector from 0: cell 4 of the Million is entry 3, at (-1.5, 0). With six
// cells, 0 and 7 both throw.
engine::Vec3 cellPosition(const TicketKind& kind, int n) {
    if (n < 1 || n > static_cast<int>(kind.cellPositions.size())) {
        throw std::out_of_range("the " + std::string(kind.name) + " ticket has no cell " +
                                std::to_string(n));
    }
    const engine::Vec2 p = kind.cellPositions[static_cast<std::size_t>(n - 1)];
    return {p.x, p.y, 0.0f};
}
