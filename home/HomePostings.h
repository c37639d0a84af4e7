#pragma once
// The home screen's points postings. Each one runs its writes in the order the game has always
// used, on one connection in one transaction, so a balance never changes without its history
// row (and back). A failure throws and leaves the store as it was.

#include "player/Database.h"
#include "player/Points.h"
#include "player/TicketPosting.h" // the ticket-bought posting

#include <cstdint>
#include <string>

inline constexpr std::int32_t WELCOME_BONUS = 500;
inline constexpr std::int32_t DAILY_REWARD = 250;

// The first settings row (name, balance 500, today as last login), then the bonus row. Throws
// std::logic_error and writes nothing when the store already holds a player: the bonus is paid
// once.
void postWelcomeBonus(Database& db, const std::string& name, const std::string& date,
                      const std::string& time);

// The new balance, then today as last login, then the reward row. Returns false and writes
// nothing when the history already holds a daily reward dated `date`: one a calendar date.
bool postDailyReward(Database& db, std::int32_t newBalance, const std::string& date,
                     const std::string& time);

// The new balance, then the reward row (points added).
void postReward(Database& db, std::int32_t newBalance, std::int32_t reward, const std::string& info,
                const std::string& date, const std::string& time);
