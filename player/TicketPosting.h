#pragma once
// The postings of a ticket: bought (shared by every place that sells one, the home screen's buy
// buttons and PLAY AGAIN on a ticket, so a ticket is paid for the same way wherever it is sold)
// and won. The ticket in play is born and closed in the same transaction as its posting (see
// TicketInPlayStore).

#include "player/Database.h"

#include <cstdint>
#include <optional>
#include <string>

// The purchase row (price taken), then the new balance, then the ticket in play of `kind` (its
// key, "million" or "halfmillion"), in one transaction. Returns the new ticket's id. Throws
// (StoreError also when a ticket is already in play) and leaves the store as it was.
std::int64_t postTicketBought(Database& db, std::int32_t newBalance, std::int32_t price,
                              const std::string& info, const std::string& kind,
                              const std::string& date, const std::string& time);

// The win's history row (`won` points added), then the new balance, then the close of the ticket
// in play `ticket` with that row, when the ticket is kept, in one transaction. Throws and
// leaves the store as it was.
void postTicketWon(Database& db, std::int32_t newBalance, std::int32_t won, const std::string& info,
                   std::optional<std::int64_t> ticket, const std::string& date,
                   const std::string& time);

// The history text of a damaged ticket's refund.
inline const std::string LOG_INFO_DAMAGED_TICKET_REFUND = "Refund for a damaged ticket";

struct Refund {
    std::int32_t points = 0;     // what was given back
    std::int32_t newBalance = 0; // the balance after it
};

// The price of the damaged ticket in play `ticket` given back: the refund's history row, the
// new balance (from `balance`, which the store must hold) and the ticket closed, in one
// transaction. Throws std::logic_error when the ticket is no longer in play (refunded once
// already), std::overflow_error when the balance cannot hold the refund, StoreError; the store is
// then left as it was.
Refund postDamagedTicketRefund(Database& db, std::int32_t balance, std::int64_t ticket,
                               const std::string& date, const std::string& time);
