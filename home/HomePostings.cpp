/*
 * Pays points into the player's store: the first-run bonus, the once-a-day reward and other
 * rewards. Callers work out the new balance beforehand and pass it in; the two reward postings
 * subtract the reward again to get the balance the caller started from, and hand that to
 * requireBalance ahead of their writes. Each posting then sets the settings row and adds a history
 * row with the same points.
 */
#include "home/HomePostings.h"

#include "player/StoreError.h"

#include <stdexcept>
#include <string>

void postWelcomeBonus(Database& db, const std::string& name, const std::string& date,
                      const std::string& time) {
    db.atomically([&](Database::Writer& w) {
        // Checked inside the transaction, so no other start can slip a player in between.
        if (w.hasRows(Database::TABLE_SETTINGS)) {
            throw std::logic_error("The player is already stored: no second welcome bonus");
        }
        // A history without its player is a damaged store, not a new player.
        if (w.hasRows(Database::TABLE_LOG)) {
            throw StoredValueError("player store: a points history but no player",
                                   HISTORY_WITHOUT_PLAYER);
        }
        // The balance and the history row below both take WELCOME_BONUS, so the first balance
        // equals the first posting.
        w.insertRecord(Database::TABLE_SETTINGS,
                       {{Database::SETTINGS_USER, name},
                        {Database::SETTINGS_TOTAL_AMOUNT, std::to_string(WELCOME_BONUS)},
                        {Database::SETTINGS_LAST_LOGIN_DATE, date}});
        w.insertRecord(Database::TABLE_LOG,
                       Database::historyRow(date, time, WELCOME_BONUS, 0,
                                            Database::LOG_INFO_FIRST_TIME_BONUS));
    });
}

bool postDailyReward(Database& db, std::int32_t newBalance, const std::string& date,
                     const std::string& time) {
    bool paid = false;
    db.atomically([&](Database::Writer& w) {
        // Once a calendar date, whatever the clock did in between.
        if (w.hasRows(Database::TABLE_LOG, {{Database::LOG_INFO, Database::LOG_INFO_DAILY_BONUS},
                                            {Database::LOG_DATE, date}})) {
            // Leaves only the lambda: paid stays false, and the stored last login is not moved to
            // this date either.
            return;
        }
        // With a new balance of 750 this asks for 500. The subtraction is done in 64 bits, so it
        // cannot overflow.
        w.requireBalance(std::int64_t{newBalance} - DAILY_REWARD);
        w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT,
                             std::to_string(newBalance));
        w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_LAST_LOGIN_DATE, date);
        w.insertRecord(Database::TABLE_LOG, Database::historyRow(date, time, DAILY_REWARD, 0,
                                                                 Database::LOG_INFO_DAILY_BONUS));
        paid = true;
    });
    return paid;
}

// Unlike the daily reward, nothing here looks for an earlier row with the same info or date, so
// limiting repeats is up to the caller.
void postReward(Database& db, std::int32_t newBalance, std::int32_t reward, const std::string& info,
                const std::string& date, const std::string& time) {
    db.atomically([&](Database::Writer& w) {
        w.requireBalance(std::int64_t{newBalance} - reward);
        w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT,
                             std::to_string(newBalance));
        w.insertRecord(Database::TABLE_LOG, Database::historyRow(date, time, reward, 0, info));
    });
}
