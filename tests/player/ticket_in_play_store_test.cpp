/*
 * Checks the stored life of a ticket. A purchase opens it together with its payment, the main draw
 * and then the bonus draw are each kept once, scratch state is replaced during play, and a win
 * posting or closeLoss settles it. At most one ticket is in play, and settling removes its cells
 * and masks. The tests act through the posting functions and TicketInPlayStore on one Database,
 * then read the file back with separate SQL. The TicketTableTest cases build older files by hand
 * and check what opening them changes.
 */
#include "player/TicketInPlayStore.h"

#include "StoreQueries.h"
#include "platform/core/Log.h"
#include "player/StoreError.h"
#include "player/TicketInPlayCodec.h"
#include "player/TicketPosting.h"
#include "support/TempDir.h"

#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Queries below find purchase rows by this text and paste it between single quotes, so it must not
// contain one.
const std::string BOUGHT = "You bought new Scratch Game - Million Game";

class TicketInPlayStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setSdlOutput(false);
        // The starting balance of 100 is the base of the fixed sums below: a ticket for 25 leaves
        // 75.
        db.insertRecord(Database::TABLE_SETTINGS,
                        {{Database::SETTINGS_USER, "Ann"},
                         {Database::SETTINGS_LAST_LOGIN_DATE, "2026/12/23"},
                         {Database::SETTINGS_TOTAL_AMOUNT, "100"}});
    }
    // A posting takes the new balance, not the change, so this helper fits only a first purchase
    // from 100. Later purchases must work out their own balance.
    std::int64_t buy() { return postTicketBought(db, 75, 25, BOUGHT, "million", DATE, TIME); }
    // Takes the path of the file instead of using db, so the tests check what was really stored
    // and not what the store object reports.
    long long number(const std::string& sql) { return inspect::number(folder.dbFile(), sql); }
    // The settlement's win posting: the row, the balance, the ticket closed.
    void postWin(std::int64_t ticket, int points, int balance) {
        // The posting wants the balance before the points, the reverse of this helper's order. The
        // balance is the total after the win.
        postTicketWon(db, balance, points, "You won QX points", ticket, DATE, TIME);
    }

    static constexpr const char* DATE = "2026/12/23";
    static constexpr const char* TIME = "10:00:00";
    const std::vector<CellPlan> cells = {
        {"Amount125",
         1,
         25,
         "Sprites/MillionLottery/number25",
         "Sprites/MillionLottery/cover (1)",
         {-1.5f, 2.0f, 0.0f}},
        {"Amount2500",
         2,
         500,
         "Sprites/MillionLottery/number500",
         "Sprites/MillionLottery/cover (2)",
         {0.0f, 2.0f, 0.0f}},
    };
    const CellPlan bonus = {"AmountBonus",
                            999,
                            50,
                            "Sprites/MillionLottery/number50",
                            "Sprites/MillionLottery/coverBonus",
                            {0.0f, -3.0f, 0.0f}};

    // Members are destroyed in reverse order, so the store and its database are gone before the
    // folder is removed.
    enginetest::TempDir folder;
    Database db{folder.str(), true};
    TicketInPlayStore tickets{db};
};

TEST_F(TicketInPlayStoreTest, PurchaseOpensTheTicketWithItsPostingInOneTransaction) {
    EXPECT_EQ(tickets.inPlay(), std::nullopt);

    const std::int64_t id = buy();

    const auto ticket = tickets.inPlay();
    ASSERT_TRUE(ticket.has_value());
    EXPECT_EQ(ticket->id, id);
    EXPECT_EQ(ticket->kind, "million");
    EXPECT_EQ(ticket->price, 25);
    // The ticket points at the log row of its own payment, which ties the two writes of the
    // posting together.
    EXPECT_EQ(ticket->purchaseLogId, number("select id from log where info = '" + BOUGHT + "'"));
    // A ticket that is bought but not yet drawn is a valid stored state, distinct from one whose
    // draw came to 0.
    EXPECT_FALSE(ticket->mainDecided());
    EXPECT_FALSE(ticket->bonusDecided());
    EXPECT_TRUE(ticket->cells.empty());
    EXPECT_FALSE(ticket->settled);
    EXPECT_EQ(number("select totalamount from settings"), 75);
}

TEST_F(TicketInPlayStoreTest, ASecondPurchaseWhileOneIsInPlayChangesNothing) {
    buy();
    EXPECT_THROW(postTicketBought(db, 50, 25, BOUGHT, "million", DATE, TIME), StoreError);
    // A posting kept in part would show here as a balance of 50 or as a second log row.
    EXPECT_EQ(number("select totalamount from settings"), 75);
    EXPECT_EQ(number("select count(*) from log"), 1);
    EXPECT_EQ(number("select count(*) from ticket"), 1);
    // The store itself refuses a second ticket in play, whoever writes.
    EXPECT_THROW(inspect::exec(folder.dbFile(),
                               "insert into ticket (kind, price, logid) values ('million', 25, 1)"),
                 SQLite::Exception);
}

TEST_F(TicketInPlayStoreTest, PurchaseFailingAtTheTicketLeavesNoPayment) {
    // Only the insert of the ticket row is refused. The balance and the log row belong to the same
    // transaction, so they must be undone with it: the balance is still 100 and the log is empty.
    inspect::refuseWrites(folder.dbFile(), "insert on ticket", "disk full");
    EXPECT_THROW(buy(), StoreError);
    EXPECT_EQ(number("select totalamount from settings"), 100);
    EXPECT_EQ(number("select count(*) from log"), 0);
}

TEST_F(TicketInPlayStoreTest, TheDrawIsKeptOnceAndNeverDrawnAgain) {
    const std::int64_t id = buy();
    // No bonus before the main draw.
    EXPECT_THROW(tickets.keepBonusDraw(id, 50, bonus), std::logic_error);

    tickets.keepMainDraw(id, 500, cells);
    // A repeated draw throws even though its values differ, and the reads below show that the
    // first draw of 500 with both cells still stands.
    EXPECT_THROW(tickets.keepMainDraw(id, 25, {cells[0]}), std::logic_error);
    tickets.keepBonusDraw(id, 50, bonus);
    EXPECT_THROW(tickets.keepBonusDraw(id, 0, bonus), std::logic_error);

    const auto ticket = tickets.inPlay();
    ASSERT_TRUE(ticket.has_value());
    EXPECT_EQ(ticket->amountWon, 500);
    EXPECT_EQ(ticket->cells, cells);
    EXPECT_EQ(ticket->amountWonBonus, 50);
    EXPECT_EQ(ticket->bonusCell, bonus);
    // An id that belongs to no ticket is an error too, rather than an update that quietly changes
    // no row.
    EXPECT_THROW(tickets.keepMainDraw(id + 1, 25, cells), std::logic_error);
}

TEST_F(TicketInPlayStoreTest, ScratchStateIsReplacedWhileInPlayAndLeftAloneOnceSettled) {
    const std::int64_t id = buy();
    tickets.keepMainDraw(id, 0, cells);
    const std::vector<KeptCellState> first = {{"Amount125", false, {0x01, 0x00}}};
    const std::vector<KeptCellState> second = {{"Amount125", false, {0x03, 0x80}},
                                               {"Amount2500", true, {0xFF, 0xFF}}};

    EXPECT_TRUE(tickets.saveUncoveredState(id, first));
    EXPECT_EQ(tickets.inPlay()->uncovered, first);
    // A save replaces the whole state and does not merge with the last one, so a caller must pass
    // every cell it wants kept.
    EXPECT_TRUE(tickets.saveUncoveredState(id, second));
    EXPECT_EQ(tickets.inPlay()->uncovered, second);

    tickets.closeLoss(id);
    // A save that comes after settlement is not an error: it returns false and writes nothing, so
    // it cannot bring back the mask that settling removed.
    EXPECT_FALSE(tickets.saveUncoveredState(id, first));
    EXPECT_TRUE(tickets.find(id)->uncovered.empty());
}

// What stays of a settled ticket is what the ledger shows; its cells and mask go in the
// settlement's own write, win or loss.
TEST_F(TicketInPlayStoreTest, ASettledTicketKeepsOnlyWhatTheLedgerShows) {
    const std::vector<KeptCellState> scratched = {
        {"Amount125", false, std::vector<std::uint8_t>(2048, 0xFF)},
        {"AmountBonus", true, std::vector<std::uint8_t>(2048, 0x0F)}};
    // Each posting starts from the balance the store holds.
    const auto buyNext = [&] {
        // Balances run on through the rounds: 100 - 25 = 75, the win of 550 gives 625, and the
        // next purchase leaves 600.
        return postTicketBought(db, db.getSettings().amount - 25, 25, BOUGHT, "million", DATE,
                                TIME);
    };
    const auto winOf = [&](std::int64_t ticket, int points) {
        postWin(ticket, points, db.getSettings().amount + points);
    };
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "a win" : "a loss");
        const std::int64_t id = buyNext();
        // A loss needs its draw of 0 kept as well, because a ticket without a main draw cannot be
        // closed.
        tickets.keepMainDraw(id, win ? 500 : 0, cells);
        tickets.keepBonusDraw(id, win ? 50 : 0, bonus);
        ASSERT_TRUE(tickets.saveUncoveredState(id, scratched));
        if (win) {
            // The main win of 500 and the bonus of 50 are posted as one sum in a single log row.
            winOf(id, 550);
        } else {
            tickets.closeLoss(id);
        }
        const std::string row = " from ticket where id = " + std::to_string(id);
        // The columns are checked for null directly, because a cell list read back as empty would
        // not show whether the column was cleared or held an empty list.
        EXPECT_EQ(number("select count(*)" + row +
                         " and cells is null and bonuscell is null and uncovered is null"),
                  1);
        const auto kept = tickets.find(id);
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(kept->settled);
        EXPECT_EQ(kept->kind, "million");
        EXPECT_EQ(kept->price, 25);
        // Purchase rows share the same text, so from the second round on the highest id is what
        // picks out this ticket's row.
        EXPECT_EQ(kept->purchaseLogId,
                  number("select max(id) from log where info = '" + BOUGHT + "'"));
        EXPECT_EQ(kept->amountWon, win ? 500 : 0);
        EXPECT_EQ(kept->amountWonBonus, win ? 50 : 0);
        // The win is the last row written at this point, so it has the highest id in the log. A
        // lost ticket has no such row to point at.
        EXPECT_EQ(kept->winLogId,
                  win ? std::optional<std::int64_t>(number("select max(id) from log"))
                      : std::nullopt);
        EXPECT_TRUE(kept->cells.empty());
        EXPECT_EQ(kept->bonusCell, std::nullopt);
        EXPECT_TRUE(kept->uncovered.empty());
    }
    // A failed settlement takes nothing away: the ticket in play keeps all it had.
    const std::int64_t id = buyNext();
    tickets.keepMainDraw(id, 500, cells);
    ASSERT_TRUE(tickets.saveUncoveredState(id, scratched));
    // The refusal is set up after the draw and the mask are saved, so it strikes only the
    // settlement. That update both closes the ticket and clears its cells, so neither may happen
    // when it fails.
    inspect::refuseWrites(folder.dbFile(), "update of settled on ticket");
    EXPECT_THROW(winOf(id, 500), StoreError);
    EXPECT_EQ(tickets.inPlay()->cells, cells);
    EXPECT_EQ(tickets.inPlay()->uncovered, scratched);
}

TEST_F(TicketInPlayStoreTest, SettlementClosesTheTicketWithTheWinAndPaysOnce) {
    const std::int64_t id = buy();
    tickets.keepMainDraw(id, 500, cells);

    // The balance after the purchase is 75, and 75 + 500 = 575.
    postWin(id, 500, 575);

    EXPECT_EQ(tickets.inPlay(), std::nullopt);
    const auto closed = tickets.find(id);
    ASSERT_TRUE(closed.has_value());
    EXPECT_TRUE(closed->settled);
    EXPECT_EQ(closed->winLogId, number("select max(id) from log"));
    EXPECT_EQ(number("select totalamount from settings"), 575);

    // A second settlement of the same ticket takes its whole posting back.
    EXPECT_THROW(postWin(id, 500, 1075), std::logic_error);
    // A second payment would have left 575 + 500 = 1075 and a second row with points.
    EXPECT_EQ(number("select totalamount from settings"), 575);
    EXPECT_EQ(number("select count(*) from log where amountp > 0"), 1);
    // The next ticket can be bought, from the balance the win left.
    EXPECT_NE(postTicketBought(db, 550, 25, BOUGHT, "million", DATE, TIME), id);
}

TEST_F(TicketInPlayStoreTest, AnUndrawnTicketCannotBeSettled) {
    const std::int64_t id = buy();
    // Neither way of settling may close a ticket whose main draw was never kept, or the player
    // would lose the price without a result.
    EXPECT_THROW(tickets.closeLoss(id), std::logic_error);
    EXPECT_THROW(postWin(id, 25, 100), std::logic_error);
    EXPECT_TRUE(tickets.inPlay().has_value());
    // The refused win posting left no row behind: the one row is the purchase.
    EXPECT_EQ(number("select count(*) from log"), 1);
}

TEST_F(TicketInPlayStoreTest, LossClosesTheTicketWithoutAWinRow) {
    const std::int64_t id = buy();
    // A draw of 0 counts as decided, which is what allows the ticket to be closed as a loss.
    tickets.keepMainDraw(id, 0, cells);
    tickets.closeLoss(id);
    EXPECT_EQ(tickets.inPlay(), std::nullopt);
    EXPECT_TRUE(tickets.find(id)->settled);
    EXPECT_EQ(tickets.find(id)->winLogId, std::nullopt);
    // Closing twice throws, unlike a late save of scratch state, which only returns false.
    EXPECT_THROW(tickets.closeLoss(id), std::logic_error);
}

TEST_F(TicketInPlayStoreTest, UnreadableKeptLayoutIsAClearError) {
    const std::int64_t id = buy();
    // The row is changed behind the store's back, with a number where the cell's name belongs.
    // Reading it must fail with the codec's std::invalid_argument, whether the ticket is looked up
    // as the one in play or by its id, rather than return a ticket with no cells.
    inspect::exec(folder.dbFile(), "update ticket set amountwon = 25, cells = '[{\"name\":1}]'");
    EXPECT_THROW(tickets.inPlay(), std::invalid_argument);
    EXPECT_THROW(tickets.find(id), std::invalid_argument);
}

TEST(TicketTableTest, AStoreFromBeforeTheTicketTableOpensUnchangedAndGainsIt) {
    engine::Log::setSdlOutput(false);
    enginetest::TempDir folder;
    // What an older build wrote: the two tables and their rows, nothing else.
    {
        // The block closes this connection before Database opens the same file.
        SQLite::Database old(folder.dbFile().string(),
                             SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(" create table if not exists 'settings' (user TEXT,lastlogindate TEXT,totalamount "
                 "INTEGER );");
        old.exec("create table if not exists 'log' (id INTEGER PRIMARY KEY AUTOINCREMENT, datelog "
                 "TEXT,timelog TEXT,amountp INTEGER,amountn INTEGER,info TEXT);");
        old.exec(
            "insert into settings values ('Ann', '2026/12/22', 475);"
            "insert into log (datelog, timelog, amountp, amountn, info) values "
            "('2026/12/22', '09:00:00', 500, 0, 'First Time bonus'),"
            "('2026/12/22', '09:01:00', 0, 25, 'You bought new Scratch Game - Million Game');");
    }
    // SQLite keeps the text of each table's definition in sqlite_master, so equal text before and
    // after means that opening the store did not alter these tables.
    const auto schemaOf = [&](const char* table) {
        return inspect::strings(folder.dbFile(),
                                std::string("select sql from sqlite_master where name = '") +
                                    table + "'");
    };
    const auto before = std::make_pair(schemaOf("settings"), schemaOf("log"));

    Database db(folder.str(), true);

    EXPECT_EQ(std::make_pair(schemaOf("settings"), schemaOf("log")), before);
    // The old rows hold 500 gained and 25 spent, and the stored balance of 475 must be read as it
    // is.
    EXPECT_EQ(db.getSettings().amount, 475);
    EXPECT_EQ(db.GetAllLog().size(), 2u);
    // A purchase row in the old log does not become a ticket in play: the new table starts without
    // one.
    EXPECT_EQ(TicketInPlayStore(db).inPlay(), std::nullopt);
    // Names are listed in column order, so this check also fails if a column is moved or added.
    EXPECT_EQ(inspect::strings(folder.dbFile(), "select name from pragma_table_info('ticket')"),
              (std::vector<std::string>{"id", "kind", "price", "logid", "amountwon", "cells",
                                        "amountwonbonus", "bonuscell", "uncovered", "settled",
                                        "winlogid"}));
}

// A store as the build before this one leaves it after a few hundred tickets (its statements,
// as it wrote them): every settled ticket still holds its cells and its scratch mask. It opens
// pruned once, its file shrinks to what is left, and play goes on.
TEST(TicketTableTest, AnOlderStoreIsPrunedOnceWhenItOpensAndItsFileShrinks) {
    engine::Log::setSdlOutput(false);
    enginetest::TempDir folder;
    // The loop below runs up to and including this number, so the store gets 300 settled tickets
    // and one more in play.
    constexpr int SETTLED = 300;
    const std::vector<CellPlan> layout(6, {"Amount1250",
                                           1,
                                           250,
                                           "Sprites/MillionLottery/number250",
                                           "Sprites/MillionLottery/cover (1)",
                                           {-1.5f, 2.0f, 0.0f}});
    const CellPlan bonusCell = {"AmountBonus",
                                9,
                                0,
                                "Sprites/MillionLottery/number25",
                                "Sprites/MillionLottery/coverBonus",
                                {0.0f, -3.0f, 0.0f}};
    // A fixed seed makes each run the same. Random bytes also keep the blob from being packed
    // small: six masks of 1088 bytes come to 6528 bytes a ticket, close to two million for the 300
    // settled ones.
    std::mt19937 random(35);
    std::vector<KeptCellState> scratches;
    for (const CellPlan& cell : layout) {
        std::vector<std::uint8_t> mask(1088);
        for (std::uint8_t& byte : mask) {
            byte = static_cast<std::uint8_t>(random());
        }
        scratches.push_back({cell.name, false, mask});
    }
    const std::vector<std::uint8_t> blob = store::statesToBlob(scratches);
    {
        SQLite::Database old(folder.dbFile().string(),
                             SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(" create table if not exists 'settings' (user TEXT,lastlogindate TEXT,totalamount "
                 "INTEGER );");
        old.exec("create table if not exists 'log' (id INTEGER PRIMARY KEY AUTOINCREMENT, datelog "
                 "TEXT,timelog TEXT,amountp INTEGER,amountn INTEGER,info TEXT);");
        old.exec("create table if not exists 'ticket' (id INTEGER PRIMARY KEY AUTOINCREMENT, kind "
                 "TEXT NOT NULL,price INTEGER NOT NULL,logid INTEGER NOT NULL,amountwon "
                 "INTEGER,cells TEXT,amountwonbonus INTEGER,bonuscell TEXT,uncovered "
                 "BLOB,settled INTEGER NOT NULL DEFAULT 0,winlogid INTEGER);");
        // The index covers only rows with settled = 0, so it allows one ticket in play beside any
        // number of settled ones.
        old.exec("create unique index if not exists 'ticket_in_play' on 'ticket' (settled) where "
                 "settled = 0;");
        // One transaction holds all the inserts, which avoids a separate commit for each of the
        // several hundred rows.
        SQLite::Transaction transaction(old);
        old.exec("insert into settings values ('Ann', '2026/12/22', 500);"
                 "insert into log (datelog, timelog, amountp, amountn, info) values "
                 "('2026/12/22', '09:00:00', 500, 0, 'First Time bonus')");
        SQLite::Statement bought(old, "insert into log (datelog, timelog, amountp, amountn, info) "
                                      "values ('2026/12/22', '09:01:00', 0, 25, 'You bought new "
                                      "Scratch Game - Million Game')");
        SQLite::Statement won(old, "insert into log (datelog, timelog, amountp, amountn, info) "
                                   "values ('2026/12/22', '09:02:00', 100, 0, 'You won QX points "
                                   "while playing - Million Game')");
        SQLite::Statement ticket(old, "insert into ticket (kind, price, logid, amountwon, cells, "
                                      "amountwonbonus, bonuscell, uncovered, settled, winlogid) "
                                      "values ('million', 25, ?, ?, ?, 0, ?, ?, ?, ?)");
        for (int n = 0; n <= SETTLED; ++n) {
            const bool inPlay = n == SETTLED;
            // Every fourth settled ticket wins, 75 in all. The ticket in play is number 300, which
            // also divides by 4, so it has to be left out explicitly.
            const bool wins = !inPlay && n % 4 == 0;
            bought.exec();
            // A statement must be reset before it can run again.
            bought.reset();
            // The id of the purchase row has to be taken now, because inserting a win row changes
            // what getLastInsertRowid returns.
            ticket.bind(1, static_cast<std::int64_t>(old.getLastInsertRowid()));
            std::optional<std::int64_t> winRow;
            if (wins) {
                won.exec();
                won.reset();
                winRow = old.getLastInsertRowid();
            }
            ticket.bind(2, wins ? 100 : 0);
            ticket.bind(3, store::cellsToJson(layout));
            ticket.bind(4, store::cellToJson(bonusCell));
            ticket.bind(5, blob.data(), static_cast<int>(blob.size()));
            ticket.bind(6, inPlay ? 0 : 1);
            if (winRow) {
                ticket.bind(7, *winRow);
            } else {
                // Binding with no value sets null. It cannot be skipped, since a reset keeps
                // earlier bindings and a losing ticket would then carry the win row of the last
                // winner.
                ticket.bind(7);
            }
            ticket.exec();
            ticket.reset();
        }
        // The balance is derived from the log: 500 + 75 * 100 - 301 * 25 = 475.
        old.exec("update settings set totalamount = (select sum(amountp) - sum(amountn) from log)");
        transaction.commit();
    }
    // The side files count too, because pages written in WAL mode can still be in the -wal file
    // and would hide the true size of the store.
    const auto storeBytes = [&] {
        std::uintmax_t bytes = 0;
        for (const char* suffix : {"", "-wal", "-journal"}) {
            const auto file = folder.path() / (std::string("scratch.db") + suffix);
            bytes += std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
        }
        return bytes;
    };
    // Gathers into one text what pruning must leave alone. A null joined with || makes the whole
    // row null, and group_concat skips nulls, so without coalesce the tickets that have no win row
    // would drop out of the comparison.
    const auto ledger = [&] {
        std::string all;
        for (const char* sql :
             {"select group_concat(id || ',' || kind || ',' || price || ',' || logid || ',' || "
              "amountwon || ',' || amountwonbonus || ',' || settled || ',' || "
              "coalesce(winlogid, '-'), ';') from ticket",
              "select group_concat(id || amountp || amountn || info, ';') from log",
              "select totalamount from settings"}) {
            all += inspect::strings(folder.dbFile(), sql).at(0) + "\n";
        }
        return all;
    };
    const std::uintmax_t before = storeBytes();
    const auto ledgerBefore = ledger();
    // Makes sure the old store really is large, since otherwise the shrink to under a tenth would
    // prove little.
    ASSERT_GT(before, static_cast<std::uintmax_t>(SETTLED) * blob.size());

    Database db(folder.str(), true);

    const auto number = [&](const std::string& sql) {
        return inspect::number(folder.dbFile(), sql);
    };
    // The condition on settled leaves out the ticket in play, which must keep its cells and masks.
    EXPECT_EQ(number("select count(*) from ticket where settled = 1 and (cells is not null or "
                     "bonuscell is not null or uncovered is not null)"),
              0);
    EXPECT_EQ(ledger(), ledgerBefore);
    // Of a settled ticket a few dozen bytes stay, beside its history rows.
    const std::uintmax_t after = storeBytes();
    EXPECT_LT(after, before / 10) << before << " bytes before";
    // The number is stored in the database file itself, so it outlasts the connection that set it,
    // as the WAL mode checked next does.
    EXPECT_EQ(number("pragma user_version"), 1);
    EXPECT_EQ(inspect::strings(folder.dbFile(), "pragma journal_mode"),
              std::vector<std::string>{"wal"});
    // The ticket in play is untouched and plays on.
    TicketInPlayStore tickets(db);
    const auto inPlay = tickets.inPlay();
    ASSERT_TRUE(inPlay.has_value());
    EXPECT_EQ(inPlay->cells, layout);
    EXPECT_EQ(inPlay->bonusCell, bonusCell);
    EXPECT_EQ(inPlay->uncovered, scratches);
    // A posting of 0 points with an unchanged balance still closes the ticket.
    postTicketWon(db, db.getSettings().amount, 0, "You won", inPlay->id, "2026/12/23", "10:00:00");
    EXPECT_EQ(tickets.inPlay(), std::nullopt);
    EXPECT_NO_THROW(postTicketBought(db, db.getSettings().amount - 25, 25, "bought", "million",
                                     "2026/12/23", "10:01:00"));
    // Opening again finds nothing to do: the file stays as it is.
    const std::uintmax_t played = storeBytes();
    Database again(folder.str(), true);
    EXPECT_EQ(storeBytes(), played);
    // 300 settled tickets, the one that was in play and the one just bought make 302.
    EXPECT_EQ(number("select count(*) from ticket"), SETTLED + 2);
}

// An older store whose ticket table lacks a column it names (damaged) still opens: nothing is
// pruned, and the damaged ticket is left to its refund.
TEST(TicketTableTest, AnOlderStoreWithADamagedTicketTableStillOpens) {
    engine::Log::setSdlOutput(false);
    enginetest::TempDir folder;
    {
        SQLite::Database old(folder.dbFile().string(),
                             SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // This table has no uncovered column, so a statement that clears it cannot run. Its single
        // row is settled and holds '[]' in cells, so any pruning that did go through would show as
        // a null there.
        old.exec("create table 'ticket' (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT "
                 "NULL,price INTEGER NOT NULL,logid INTEGER NOT NULL,amountwon INTEGER,cells "
                 "TEXT,amountwonbonus INTEGER,bonuscell TEXT,settled INTEGER NOT NULL DEFAULT "
                 "0,winlogid INTEGER);"
                 "insert into ticket (kind, price, logid, amountwon, cells, settled) values "
                 "('million', 25, 1, 0, '[]', 1)");
    }
    // The temporary Database is destroyed at once, so the file is closed again before the queries
    // below read it.
    EXPECT_NO_THROW(Database(folder.str(), true));
    // The version is set even though nothing was pruned.
    EXPECT_EQ(inspect::number(folder.dbFile(), "pragma user_version"), 1);
    EXPECT_EQ(inspect::number(folder.dbFile(), "select count(*) from ticket where cells = '[]'"),
              1);
}

} // namespace
