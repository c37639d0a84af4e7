/*
 * Posts a ticket's purchase, win or damaged-ticket refund, each as one database transaction. For a
 * purchase or win the caller passes the balance after the posting, and the balance required
 * beforehand is worked back from it; a refund starts from the current balance and computes the new
 * one. The log row goes in first because its id is then handed to TicketInPlayStore, tying the
 * ticket to its posting.
 */
#include "player/TicketPosting.h"

#include "player/Points.h"
#include "player/TicketInPlayStore.h"

std::int64_t postTicketBought(Database& db, std::int32_t newBalance, std::int32_t price,
                              const std::string& info, const std::string& kind,
                              const std::string& date, const std::string& time) {
    std::int64_t ticket = 0;
    db.atomically([&](Database::Writer& w) {
        // With 900 left after a price of 100, the store must hold 1000; the 64-bit sum cannot
        // overflow.
        w.requireBalance(std::int64_t{newBalance} + price);
        w.insertRecord(Database::TABLE_LOG, Database::historyRow(date, time, 0, price, info));
        // Read before any further insert, which could replace the last row id.
        const std::int64_t purchaseRow = w.lastInsertRowId();
        w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT,
                             std::to_string(newBalance));
        ticket = TicketInPlayStore::open(w, kind, price, purchaseRow);
    });
    return ticket;
}

void postTicketWon(Database& db, std::int32_t newBalance, std::int32_t won, const std::string& info,
                   std::optional<std::int64_t> ticket, const std::string& date,
                   const std::string& time) {
    db.atomically([&](Database::Writer& w) {
        w.requireBalance(std::int64_t{newBalance} - won);
        w.insertRecord(Database::TABLE_LOG, Database::historyRow(date, time, won, 0, info));
        const std::int64_t winRow = w.lastInsertRowId();
        w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT,
                             std::to_string(newBalance));
        // Without a ticket id the win is still logged and the balance updated.
        if (ticket) {
            TicketInPlayStore::close(w, *ticket, winRow);
        }
    });
}

Refund postDamagedTicketRefund(Database& db, std::int32_t balance, std::int64_t ticket,
                               const std::string& date, const std::string& time) {
    Refund refund;
    db.atomically([&](Database::Writer& w) {
        w.requireBalance(balance);
        // The amount comes from the ticket's stored record, read before closeDamaged ends it.
        refund.points = TicketInPlayStore::paidFor(w, ticket);
        refund.newBalance = addPoints(balance, refund.points);
        w.insertRecord(Database::TABLE_LOG, Database::historyRow(date, time, refund.points, 0,
                                                                 LOG_INFO_DAMAGED_TICKET_REFUND));
        const std::int64_t refundRow = w.lastInsertRowId();
        w.updateSingleRecord(Database::TABLE_SETTINGS, Database::SETTINGS_TOTAL_AMOUNT,
                             std::to_string(refund.newBalance));
        TicketInPlayStore::closeDamaged(w, ticket, refundRow);
    });
    return refund;
}
