#pragma once
// The ticket in play, kept in scratch.db in a table of its own ("ticket") beside the settings
// and the history, so that a paid ticket is never lost: a killed game, a HOME tap or a failed
// settlement leave it in play, and the next visit resumes it with its outcome unchanged.
//
// Its life, one row per ticket bought:
//   1. Born with the purchase: open() inside the purchase posting's transaction (see
//      postTicketBought), so there is never a paid ticket without a row, or a row without a
//      payment. At most one ticket is in play; a second open() fails and rolls the purchase back.
//   2. The draw written once: keepMainDraw() as soon as the main draw is decided and laid out,
//      before any cell shows it; keepBonusDraw() likewise for a kind with a bonus cell. Each is
//      one write and refuses a ticket that is already decided, so a decided ticket is never
//      drawn again. A ticket interrupted before a decision is drawn when it resumes.
//   3. The scratch state saved while the player scratches and when the scene ends:
//      saveUncoveredState(), one write of every cell's uncovered pixels and revealed flag
//      (the ticket scene hands it to a ScratchStateSaver, so no frame waits for the disk).
//   4. Closed with the settlement: close() inside the win posting's transaction (with the win's
//      history row), or on its own for a loss. It refuses a ticket that is not in play, so a
//      ticket pays at most once. A closed row stays as a record of the ticket: what the ledger
//      shows of it (kind, price, purchase and win rows, amounts). Its cells and scratch mask,
//      which nothing reads again, go in the same write; so do a damaged ticket's when its
//      refund closes it (closeDamaged).
//
// Like Database, every operation opens its own connection; failures throw StoreError and
// nothing is caught, logged or retried here. The table is created by Database's schema step,
// so a store written before it existed simply gains it.

#include "player/Database.h"
#include "player/StoreWriter.h"
#include "player/TicketInPlay.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

// The ticket in play cannot be played: its row cannot be read (bad bytes, a missing column,
// more than a ticket ever keeps), or what it holds is no draw of its kind. It is closed and
// refunded (postDamagedTicketRefund), never played or sold past.
class DamagedTicket : public std::invalid_argument {
public:
    DamagedTicket(std::int64_t ticket, const std::string& why)
        : std::invalid_argument("the kept ticket " + std::to_string(ticket) +
                                " is damaged: " + why),
          ticket_(ticket) {}
    std::int64_t ticket() const noexcept { return ticket_; }

private:
    std::int64_t ticket_;
};

class TicketInPlayStore {
public:
    inline static const std::string TABLE_TICKET = "ticket";
    inline static const std::string TICKET_ID = "id";
    inline static const std::string TICKET_KIND = "kind";
    inline static const std::string TICKET_PRICE = "price";
    inline static const std::string TICKET_LOG_ID = "logid";
    inline static const std::string TICKET_AMOUNT_WON = "amountwon";
    inline static const std::string TICKET_CELLS = "cells";
    inline static const std::string TICKET_AMOUNT_WON_BONUS = "amountwonbonus";
    inline static const std::string TICKET_BONUS_CELL = "bonuscell";
    inline static const std::string TICKET_UNCOVERED = "uncovered";
    inline static const std::string TICKET_SETTLED = "settled";
    inline static const std::string TICKET_WIN_LOG_ID = "winlogid";

    // Works on the same file as `db`; keeps no connection.
    explicit TicketInPlayStore(const Database& db);

    // The one ticket bought and not yet settled, if any. Throws StoreError, and DamagedTicket
    // for a row that cannot be read whole.
    std::optional<TicketInPlay> inPlay() const;
    // The kind of the ticket in play, if any, without reading its layout: enough for a screen
    // that only offers to resume it.
    std::optional<std::string> kindInPlay() const;
    // Any ticket by id, settled or not.
    std::optional<TicketInPlay> find(std::int64_t ticket) const;

    // Writes the decided main draw and its laid-out cells in one write. Throws std::logic_error
    // when the ticket is not in play or its main draw is already decided (nothing is written).
    void keepMainDraw(std::int64_t ticket, std::int32_t amountWon,
                      const std::vector<CellPlan>& cells);
    // The same for the bonus draw and the bonus cell; the main draw must be decided first.
    void keepBonusDraw(std::int64_t ticket, std::int32_t amountWonBonus, const CellPlan& cell);
    // Replaces the kept scratch state of a ticket in play; a settled ticket is left alone.
    // Returns whether the ticket was still in play. Safe off the main thread (on a connection
    // of its own, and no kill point): ScratchStateSaver calls it there.
    bool saveUncoveredState(std::int64_t ticket, const std::vector<KeptCellState>& states);
    // The same on `connection`, one from saveConnection() kept by the thread that saves: a
    // fresh connection for every save would sync the data folder with the log each time. That
    // connection takes the log's checkpoints, so that the main thread's do not have to.
    SQLite::Database saveConnection() const;
    bool saveUncoveredState(SQLite::Database& connection, std::int64_t ticket,
                            const std::vector<KeptCellState>& states);

    // Closes a settled loss on its own connection (one write).
    void closeLoss(std::int64_t ticket);

    // ---- Inside a posting's transaction (Database::atomically) ----

    // A new ticket in play of `kind` bought for `price` by the history row `purchaseLogId`.
    // Returns its id. Throws StoreError when a ticket is already in play.
    static std::int64_t open(StoreWriter& writer, const std::string& kind, std::int32_t price,
                             std::int64_t purchaseLogId);
    // What the player paid for the ticket in play: its purchase row's points taken (its price
    // column when that row is gone; 0 for a value no balance holds). Throws std::logic_error
    // when the ticket is not in play.
    static std::int32_t paidFor(StoreWriter& writer, std::int64_t ticket);
    // Closes a damaged ticket with its refund's history row. Throws std::logic_error when it is
    // not in play (refunded already), which rolls the refund back.
    static void closeDamaged(StoreWriter& writer, std::int64_t ticket, std::int64_t refundLogId);
    // Marks the ticket settled, with the win's history row or none for a loss. Throws
    // std::logic_error when the ticket is not in play, which rolls the posting back.
    static void close(StoreWriter& writer, std::int64_t ticket,
                      std::optional<std::int64_t> winLogId);

    // Creates the table and its one-in-play index when missing (the schema step's third
    // statement); returns what SQLite reports for it.
    static int createTable(SQLite::Database& connection);
    // Drops the cells and scratch masks that settled tickets of an older build still hold, in
    // one statement; returns how many tickets it pruned.
    static int pruneSettled(SQLite::Database& connection);

private:
    std::string file_;
};
