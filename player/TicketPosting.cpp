#include "player/TicketPosting.h"

void postTicketBought(Database& db, std::int32_t newBalance, std::int32_t price,
                      const std::string& info, const std::string& date, const std::string& time) {
    db.atomically([&](Database::Writer& w) {
        w.insertRecord(Database::TABLE_LOG, Database::historyRow(date, time, 0, price, info));
        w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT,
                             std::to_string(newBalance));
    });
}
