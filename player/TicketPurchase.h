#pragma once
// The purchase of a ticket as one posting: the purchase's history row (price taken), the new
// balance and the ticket in play born with them, in one transaction. The home screen's buy
// buttons use it, and so does anything else that sells a ticket.

#include "player/Database.h"

#include <cstdint>
#include <string>

// Writes the purchase row, then the new balance, then opens the ticket in play of `kind` (its
// key, "million" or "halfmillion"). Returns the new ticket's id. Throws (StoreError when a ticket
// is already in play) and leaves the store as it was.
std::int64_t postTicketBought(Database& db, std::int32_t newBalance, std::int32_t price,
                              const std::string& info, const std::string& kind,
                              const std::string& date, const std::string& time);
