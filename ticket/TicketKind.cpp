#include "ticket/TicketKind.h"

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
        if (n == 3) {
            x = -1.5f;
            y -= 2.0f;
        } else {
            x += 1.5f;
        }
    }
    return positions;
}

TicketKind makeMillion() {
    TicketKind kind;
    kind.id = TicketKindId::Million;
    kind.name = "Million";
    kind.key = "million";
    kind.sceneName = "MillionLottery";
    kind.mainDir = "Sprites/MillionLottery/";
    kind.price = 25;
    kind.totalLotteries = 6000000;
    kind.totalNumbers = 6;
    kind.picsToWin = 3;
    kind.hasBonus = true;
    kind.amountBonusMaximum = 500;
    kind.mainThreshold = 20;
    kind.bonusThreshold = 15;
    kind.winRateRule = WinRateRule::FromWinners;
    kind.prizeRows = {
        {1000000, 10, 0, "number1000000"}, {100000, 2, 0, "number100000"},
        {10000, 70, 0, "number10000"},     {1000, 5000, 0, "number1000"},
        {500, 8750, 0, "number500"},       {250, 20000, 0, "number250"},
        {150, 15000, 0, "number150"},      {125, 21000, 0, "number125"},
        {100, 156000, 0, "number100"},     {50, 290000, 0, "number50"},
        {25, 1070000, 0, "number25"},
    };
    kind.cellPositions = rowsOfThree(kind.totalNumbers);
    kind.resultLineY = 1.0f; // between the rows at y 2 and y 0
    return kind;
}

TicketKind makeHalfMillion() {
    TicketKind kind;
    kind.id = TicketKindId::HalfMillion;
    kind.name = "Half-Million";
    kind.key = "halfmillion";
    kind.sceneName = "HalfMillionLottery";
    kind.mainDir = "Sprites/HalfMillionLottery/";
    kind.price = 30;
    kind.totalLotteries = 6000000;
    kind.totalNumbers = 6;
    kind.picsToWin = 3;
    kind.hasBonus = false;
    kind.amountBonusMaximum = 0;
    kind.mainThreshold = 15;
    kind.winRateRule = WinRateRule::Fixed;
    // The winners column repeats the Million one; only the fixed rates count here.
    kind.prizeRows = {
        {500000, 10, 750000, "number500000"}, {25000, 2, 300000, "number25000"},
        {5000, 70, 9500, "number5000"},       {500, 5000, 400, "number500"},
        {350, 8750, 2000, "number350"},       {200, 20000, 72, "number200"},
        {180, 15000, 1200, "number180"},      {150, 21000, 100, "number150"},
        {90, 156000, 490, "number90"},        {60, 290000, 18, "number60"},
        {30, 1070000, 4, "number30"},
    };
    kind.cellPositions = {{0, 2}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {0, -2}};
    kind.resultLineY = 0.0f; // between the cells at y 1 and y -1
    return kind;
}

} // namespace

const TicketKind& millionKind() {
    static const TicketKind kind = makeMillion();
    return kind;
}

const TicketKind& halfMillionKind() {
    static const TicketKind kind = makeHalfMillion();
    return kind;
}

const TicketKind& ticketKind(TicketKindId id) {
    return id == TicketKindId::Million ? millionKind() : halfMillionKind();
}

std::optional<TicketKindId> parseTicketKind(std::string_view key) {
    for (const TicketKindId id : {TicketKindId::Million, TicketKindId::HalfMillion}) {
        if (ticketKind(id).key == key) {
            return id;
        }
    }
    return std::nullopt;
}

int winRateOf(const TicketKind& kind, const PrizeRow& row, int totalLotteries) {
    if (kind.winRateRule == WinRateRule::Fixed) {
        return row.fixedWinRate;
    }
    if (row.winners <= 0) {
        throw std::invalid_argument("prize row " + std::to_string(row.amount) +
                                    " has no winners to derive a win rate from");
    }
    return totalLotteries / row.winners;
}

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

std::string pictureResource(const TicketKind& kind, std::string_view pictureName) {
    std::string path(kind.mainDir);
    path += pictureName;
    return path;
}

std::string coverResource(const TicketKind& kind, int n) {
    return pictureResource(kind, "cover (" + std::to_string(n) + ")");
}

std::string bonusCoverResource(const TicketKind& kind) {
    return pictureResource(kind, "coverBonus");
}

std::string nothingPictureResource(const TicketKind& kind) {
    return pictureResource(kind, "numberNothing");
}

engine::Vec3 cellPosition(const TicketKind& kind, int n) {
    if (n < 1 || n > static_cast<int>(kind.cellPositions.size())) {
        throw std::out_of_range("the " + std::string(kind.name) + " ticket has no cell " +
                                std::to_string(n));
    }
    const engine::Vec2 p = kind.cellPositions[static_cast<std::size_t>(n - 1)];
    return {p.x, p.y, 0.0f};
}
