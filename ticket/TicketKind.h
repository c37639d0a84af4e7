#pragma once
// What sets the Million and the Half-Million ticket apart, held as data: price, scene, resource
// folder, prize rows, bonus, cell positions. The two ticket controllers read one of these.

#include "platform/core/Math.h"
#include "ticket/ScratchLottery.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TicketKindId { Million, HalfMillion };

// How a kind turns a prize row into a win rate.
enum class WinRateRule {
    // totalLotteries / winners, integer quotient, worked out whenever the table is built.
    FromWinners,
    // The row's fixed rate; winners and totalLotteries play no part.
    Fixed,
};

// One row of a kind's prize table as the catalogue lists it.
struct PrizeRow {
    int amount = 0;
    int winners = 0;
    int fixedWinRate = 0; // read only under WinRateRule::Fixed
    std::string_view pictureName;
};

struct TicketKind {
    TicketKindId id = TicketKindId::Million;
    std::string_view name;      // shown to people: "Million", "Half-Million"
    std::string_view key;       // typed on command lines: "million", "halfmillion"
    std::string_view sceneName; // "MillionLottery", "HalfMillionLottery"
    std::string_view mainDir;   // resource folder of the kind's pictures, with a trailing slash
    int price = 0;
    int totalLotteries = 0;
    int totalNumbers = 0; // main cells on a ticket
    int picsToWin = 0;    // equal pictures that make a win
    bool hasBonus = false;
    int amountBonusMaximum = 0; // highest amount that takes part in the bonus draw
    // Percentages every main cell, and the bonus cell, must pass (strictly) before they finish.
    int mainThreshold = 0;
    int bonusThreshold = 0; // with a bonus only
    WinRateRule winRateRule = WinRateRule::Fixed;
    std::vector<PrizeRow> prizeRows;         // in table order, highest amount first
    std::vector<engine::Vec2> cellPositions; // world position of main cell n at index n - 1
    // World height of the gap between two rows of cells, across the whole play window: where
    // the result of a lost ticket is written, on no frame and no cell.
    float resultLineY = 0.0f;
};

// Template every ticket cell is made from.
inline constexpr std::string_view AMOUNT_TEMPLATE = "Prefabs/AmountP";
// The burst drawn behind a winning cell, for either kind.
inline constexpr std::string_view WIN_GLOW_PICTURE = "Sprites/UI/winGlow";
// Where the bonus cell lies, for either kind.
inline constexpr engine::Vec3 BONUS_CELL_POSITION{0.0f, -3.0f, 0.0f};

const TicketKind& ticketKind(TicketKindId id);
const TicketKind& millionKind();
const TicketKind& halfMillionKind();
// The kind named by its key ("million" or "halfmillion"), or none.
std::optional<TicketKindId> parseTicketKind(std::string_view key);

// A row's win rate under the kind's rule. Throws std::invalid_argument for a derived rate whose
// row has no winners.
int winRateOf(const TicketKind& kind, const PrizeRow& row, int totalLotteries);

// The kind's prize table as the controller builds it when its scene opens.
ScratchLottery buildLottery(const TicketKind& kind, int totalLotteries, bool hasBonus,
                            int amountBonusMaximum);
// The same with the kind's own totalLotteries and bonus settings.
ScratchLottery buildLottery(const TicketKind& kind);

// Resource paths inside the kind's folder.
std::string pictureResource(const TicketKind& kind, std::string_view pictureName);
// Cover of main cell n: "cover (n)".
std::string coverResource(const TicketKind& kind, int n);
std::string bonusCoverResource(const TicketKind& kind);
// Picture under a bonus cover that won nothing.
std::string nothingPictureResource(const TicketKind& kind);

// World position of main cell n (1-based, z = 0); throws std::out_of_range outside the kind's
// cell positions.
engine::Vec3 cellPosition(const TicketKind& kind, int n);
