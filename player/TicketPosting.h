#pragma once
// The posting of a ticket bought: shared by every place that sells one (the home screen's buy
// buttons, PLAY AGAIN on a ticket), so a ticket is paid for the same way wherever it is sold.

#include "player/Database.h"

#include <cstdint>
#include <string>

// The purchase row (price taken), then the new balance, in one transaction.
void postTicketBought(Database& db, std::int32_t newBalance, std::int32_t price,
                      const std::string& info, const std::string& date, const std::string& time);
