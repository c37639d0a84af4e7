/*
 * Keeps tickets as rows of one SQLite table and takes each from bought to drawn to settled. The
 * state is in the columns: settled is 0 while a ticket is in play, and a null amount means that
 * this part is not drawn yet. Updates to a ticket name the state they need in their where clause
 * and then look at the count of changed rows, so a step out of order changes nothing and the
 * caller learns of it. The draw and read methods lease a connection for file_, while open,
 * paidFor, closeDamaged and close run on a StoreWriter's connection and so belong to whatever
 * transaction it is in.
 */
#include "player/TicketInPlayStore.h"

#include "platform/device/KillPoint.h"
#include "player/SqliteConnection.h"
#include "player/TicketInPlayCodec.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using T = TicketInPlayStore;

// The columns every read takes, in this order.
const std::string SELECT_TICKET =
    "select " + T::TICKET_ID + "," + T::TICKET_KIND + "," + T::TICKET_PRICE + "," +
    T::TICKET_LOG_ID + "," + T::TICKET_AMOUNT_WON + "," + T::TICKET_CELLS + "," +
    T::TICKET_AMOUNT_WON_BONUS + "," + T::TICKET_BONUS_CELL + "," + T::TICKET_UNCOVERED + "," +
    T::TICKET_SETTLED + "," + T::TICKET_WIN_LOG_ID + " from " + T::TABLE_TICKET;

// Keeps null apart from zero: an amount of 0 is a draw that won nothing, while null is a draw not
// made yet.
template <typename Int> std::optional<Int> optionalInt(const SQLite::Column& column) {
    if (column.isNull()) {
        return std::nullopt;
    }
    return static_cast<Int>(column.getInt64());
}

// What a kept ticket's text and blob columns may hold at most: far more than a ticket writes,
// far less than would stall a resume.
constexpr int MAX_KEPT_CELLS_BYTES = 64 * 1024;
// Limits the blob as it lies in the row, 1048576 bytes. How large it may become when inflated is
// limited separately in the codec.
constexpr int MAX_KEPT_STATE_BYTES = 1024 * 1024;

// A null column counts 0 bytes and passes. The std::invalid_argument thrown for a longer one
// reaches inPlay() as a damaged ticket, just as the codec's errors do.
void requireAtMost(const SQLite::Column& column, int bytes, const char* what) {
    if (column.getBytes() > bytes) {
        throw std::invalid_argument(std::string("the kept ") + what + " is " +
                                    std::to_string(column.getBytes()) + " bytes long (at most " +
                                    std::to_string(bytes) + ")");
    }
}

// The column numbers are places in SELECT_TICKET, from 0 for the id to 10 for the win's history
// row. A column added or moved there must be moved here as well, since nothing checks that the two
// agree.
TicketInPlay ticketFrom(SQLite::Statement& row) {
    // The sizes are checked before a column is copied or parsed, so an overlong one costs no more
    // than its length check.
    requireAtMost(row.getColumn(5), MAX_KEPT_CELLS_BYTES, "cells");
    requireAtMost(row.getColumn(7), MAX_KEPT_CELLS_BYTES, "bonus cell");
    requireAtMost(row.getColumn(8), MAX_KEPT_STATE_BYTES, "scratch state");
    TicketInPlay ticket;
    ticket.id = row.getColumn(0).getInt64();
    ticket.kind = row.getColumn(1).getString();
    ticket.price = row.getColumn(2).getInt();
    ticket.purchaseLogId = row.getColumn(3).getInt64();
    ticket.amountWon = optionalInt<std::int32_t>(row.getColumn(4));
    // Null cells are normal: the main draw has not been made, or the ticket is settled and its
    // play state dropped. The ticket's cells then stay as a new TicketInPlay has them.
    if (!row.getColumn(5).isNull()) {
        ticket.cells = store::cellsFromJson(row.getColumn(5).getString());
    }
    ticket.amountWonBonus = optionalInt<std::int32_t>(row.getColumn(6));
    if (!row.getColumn(7).isNull()) {
        ticket.bonusCell = store::cellFromJson(row.getColumn(7).getString());
    }
    const SQLite::Column uncovered = row.getColumn(8);
    if (!uncovered.isNull()) {
        // This memory belongs to SQLite and lasts only while the statement stays on this row.
        // statesFromBlob copies names and masks into its own vectors, so the ticket may outlive
        // the query. A blob of zero bytes comes as a null pointer with size 0, which the codec
        // reads as no states.
        const auto* bytes = static_cast<const std::uint8_t*>(uncovered.getBlob());
        ticket.uncovered =
            store::statesFromBlob({bytes, static_cast<std::size_t>(uncovered.getBytes())});
    }
    ticket.settled = row.getColumn(9).getInt() != 0;
    ticket.winLogId = optionalInt<std::int64_t>(row.getColumn(10));
    return ticket;
}

// Reads the first row that `condition` selects, or nothing. When `id` is given, the condition must
// hold one placeholder for it.
std::optional<TicketInPlay> readOne(const std::string& file, const std::string& condition,
                                    const std::optional<std::int64_t>& id) {
    return store::translatingErrors(file, [&]() -> std::optional<TicketInPlay> {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();
        // Declared after the lease, so it is destroyed first: the statement is finalized before
        // the connection is given up.
        SQLite::Statement query(connection, SELECT_TICKET + condition);
        if (id) {
            query.bind(1, static_cast<std::int64_t>(*id));
        }
        if (!query.executeStep()) {
            return std::nullopt;
        }
        return ticketFrom(query);
    });
}

// Runs one write on its own connection; returns the count of rows it changed. Every such
// write is a posting's (on the main thread or the postings' thread), and a kill point.
template <typename Bind> int writeOnce(const std::string& file, const std::string& sql, Bind bind) {
    return store::translatingErrors(file, [&] {
        store::ConnectionLease lease = store::useConnection(file);
        SQLite::Database& connection = lease.get();
        SQLite::Statement command(connection, sql);
        // The caller's function must fill every placeholder of `sql`: SQLite takes an unbound one
        // as null, and a comparison with null matches no row.
        bind(command);
        const int changed = command.exec();
        // Comes after exec(), so a stop at this point finds the statement already carried out.
        engine::killpoint::afterStoreWrite(sql);
        return changed;
    });
}

// Starts with "and", so it has to follow a condition, as in "where id = ? and settled = 0".
const std::string IN_PLAY = " and " + T::TICKET_SETTLED + " = 0";

// SQLite's generic error: a statement that names what the table does not have.
constexpr int SQLITE_ERROR_CODE = 1;

// What a settled ticket no longer needs, set to null.
const std::string DROP_PLAY_STATE = T::TICKET_CELLS + " = null, " + T::TICKET_BONUS_CELL +
                                    " = null, " + T::TICKET_UNCOVERED + " = null";

} // namespace

// The path is held as a string of its own, so the Database object need not outlive this store.
TicketInPlayStore::TicketInPlayStore(const Database& db)
    : file_(store::filePathOf(db.getDbPath())) {}

// The index covers just the rows where settled is 0. As they all share that value, a second such
// row breaks its uniqueness, while settled rows are outside it and may be any number. Both
// statements say "if not exists", so a run stopped between them is completed by the next, but a
// table that is already there gains no missing columns.
int TicketInPlayStore::createTable(SQLite::Database& connection) {
    const int count = connection.exec(
        "create table if not exists '" + TABLE_TICKET + "' (" + TICKET_ID +
        " INTEGER PRIMARY KEY AUTOINCREMENT, " + TICKET_KIND + " TEXT NOT NULL," + TICKET_PRICE +
        " INTEGER NOT NULL," + TICKET_LOG_ID + " INTEGER NOT NULL," + TICKET_AMOUNT_WON +
        " INTEGER," + TICKET_CELLS + " TEXT," + TICKET_AMOUNT_WON_BONUS + " INTEGER," +
        TICKET_BONUS_CELL + " TEXT," + TICKET_UNCOVERED + " BLOB," + TICKET_SETTLED +
        " INTEGER NOT NULL DEFAULT 0," + TICKET_WIN_LOG_ID + " INTEGER);");
    engine::killpoint::afterStoreWrite("create table " + TABLE_TICKET);
    // The store itself holds to "at most one ticket in play".
    connection.exec("create unique index if not exists 'ticket_in_play' on '" + TABLE_TICKET +
                    "' (" + TICKET_SETTLED + ") where " + TICKET_SETTLED + " = 0;");
    engine::killpoint::afterStoreWrite("create index ticket_in_play");
    return count;
}

int TicketInPlayStore::pruneSettled(SQLite::Database& connection) {
    // Rows with nothing left to drop are filtered out, so the count covers only tickets that
    // really held something, and a second run changes none.
    return connection.exec("update " + TABLE_TICKET + " set " + DROP_PLAY_STATE + " where " +
                           TICKET_SETTLED + " <> 0 and (" + TICKET_CELLS + " is not null or " +
                           TICKET_BONUS_CELL + " is not null or " + TICKET_UNCOVERED +
                           " is not null)");
}

std::optional<TicketInPlay> TicketInPlayStore::inPlay() const {
    // Its id first, from the two columns the table cannot do without, so that a row that cannot
    // be read whole is still known as the ticket in play.
    const std::optional<std::int64_t> id =
        store::translatingErrors(file_, [&]() -> std::optional<std::int64_t> {
            // This lease ends with the block, before readOne takes its own. With the index in
            // place one row at most matches; the order by settles on the lowest id should a table
            // without it hold more.
            store::ConnectionLease lease = store::useConnection(file_);
            SQLite::Database& connection = lease.get();
            SQLite::Statement query(connection, "select " + TICKET_ID + " from " + TABLE_TICKET +
                                                    " where " + TICKET_SETTLED + " = 0 order by " +
                                                    TICKET_ID + " limit 1");
            if (!query.executeStep()) {
                return std::nullopt;
            }
            return query.getColumn(0).getInt64();
        });
    if (!id) {
        return std::nullopt;
    }
    try {
        // A row that vanished in between gives an empty result here, not an error.
        return readOne(file_, " where " + TICKET_ID + " = ?", *id);
    } catch (const std::invalid_argument& error) {
        // Oversized columns, broken JSON and a bad blob all arrive here. Only now is the id
        // attached, which the refund needs to close the right row.
        throw DamagedTicket(*id, error.what());
    } catch (const StoreError& error) {
        // A column missing from the table (SQLite's plain error), not a failing disk.
        if (error.code() == SQLITE_ERROR_CODE) {
            throw DamagedTicket(*id, error.what());
        }
        // Other database errors go on unchanged: a failed read must not be taken for a damaged
        // ticket, which would be closed and refunded.
        throw;
    }
}

// Touches neither the cells nor the scratch state, so it still answers for a ticket whose layout
// inPlay() would report as damaged.
std::optional<std::string> TicketInPlayStore::kindInPlay() const {
    return store::translatingErrors(file_, [&]() -> std::optional<std::string> {
        store::ConnectionLease lease = store::useConnection(file_);
        SQLite::Database& connection = lease.get();
        SQLite::Statement query(connection, "select " + TICKET_KIND + " from " + TABLE_TICKET +
                                                " where " + TICKET_SETTLED + " = 0 limit 1");
        if (!query.executeStep()) {
            return std::nullopt;
        }
        return query.getColumn(0).getString();
    });
}

// Does not turn a reading error into DamagedTicket as inPlay() does. A settled ticket comes back
// without cells, bonus cell or scratch state, since closing it set them to null.
std::optional<TicketInPlay> TicketInPlayStore::find(std::int64_t ticket) const {
    return readOne(file_, " where " + TICKET_ID + " = ?", ticket);
}

namespace {

// Keeps one part of a ticket's draw (its amount and its cells) once: `condition` says which
// part may still be kept; anything else is a caller's fault.
void keepDrawPart(const std::string& file, std::int64_t ticket, const std::string& amountColumn,
                  const std::string& cellsColumn, const std::string& condition, std::int32_t amount,
                  const std::string& json, const std::string& refusal) {
    // Test and write are one statement, so no other write can slip between them. A second
    // keepMainDraw for the same ticket finds its amount no longer null, even if it is 0, matches
    // no row and leaves the first draw as it was.
    const int changed =
        writeOnce(file,
                  "update " + T::TABLE_TICKET + " set " + amountColumn + " = ?, " + cellsColumn +
                      " = ? where " + T::TICKET_ID + " = ?" + IN_PLAY + " and " + condition,
                  [&](SQLite::Statement& s) {
                      // The numbers follow the placeholders in the text above: amount, cells, id.
                      // `condition` may not bring in one of its own.
                      s.bind(1, amount);
                      s.bind(2, json);
                      s.bind(3, static_cast<std::int64_t>(ticket));
                  });
    // The id is the primary key, so the count is 1 or 0. A 0 does not tell which condition failed,
    // which is why `refusal` words them together.
    if (changed != 1) {
        throw std::logic_error("ticket " + std::to_string(ticket) + " is not in play" + refusal);
    }
}

} // namespace

void TicketInPlayStore::keepMainDraw(std::int64_t ticket, std::int32_t amountWon,
                                     const std::vector<CellPlan>& cells) {
    // The amount column alone marks the draw as made; cells and amount go into the same update, so
    // neither is ever kept without the other.
    keepDrawPart(file_, ticket, TICKET_AMOUNT_WON, TICKET_CELLS, TICKET_AMOUNT_WON + " is null",
                 amountWon, store::cellsToJson(cells), " or its draw is already kept");
}

void TicketInPlayStore::keepBonusDraw(std::int64_t ticket, std::int32_t amountWonBonus,
                                      const CellPlan& cell) {
    // Needs the main amount to be there and the bonus amount to be missing, which fixes the order:
    // main draw first, then the bonus, each once.
    keepDrawPart(file_, ticket, TICKET_AMOUNT_WON_BONUS, TICKET_BONUS_CELL,
                 TICKET_AMOUNT_WON + " is not null and " + TICKET_AMOUNT_WON_BONUS + " is null",
                 amountWonBonus, store::cellToJson(cell),
                 ", not drawn yet or its bonus is already kept");
}

SQLite::Database TicketInPlayStore::saveConnection() const {
    return store::translatingErrors(file_, [&] {
        SQLite::Database connection = store::openConnection(file_);
        // SQLite holds this setting per connection and does not store it in the file, so it has to
        // be set each time one is opened.
        connection.exec("pragma wal_autocheckpoint = " +
                        std::to_string(store::CHECKPOINT_PAGES_OFF_MAIN_THREAD));
        return connection;
    });
}

bool TicketInPlayStore::saveUncoveredState(std::int64_t ticket,
                                           const std::vector<KeptCellState>& states) {
    // Opened for this one save and closed on return; whoever saves often should keep a connection
    // and call the other overload.
    SQLite::Database connection = saveConnection();
    return saveUncoveredState(connection, ticket, states);
}

bool TicketInPlayStore::saveUncoveredState(SQLite::Database& connection, std::int64_t ticket,
                                           const std::vector<KeptCellState>& states) {
    // Built before the statement is prepared, so a state that cannot be encoded throws with the
    // kept one untouched.
    const std::vector<std::uint8_t> blob = store::statesToBlob(states);
    return store::translatingErrors(file_, [&] {
        SQLite::Statement update(connection, "update " + TABLE_TICKET + " set " + TICKET_UNCOVERED +
                                                 " = ? where " + TICKET_ID + " = ?" + IN_PLAY);
        // The cast to int cannot overflow: the codec refuses more than 8 MiB of records, and
        // deflating adds little even at worst.
        update.bind(1, blob.data(), static_cast<int>(blob.size()));
        update.bind(2, static_cast<std::int64_t>(ticket));
        // A save that arrives after the ticket was closed matches no row and returns false.
        // Without the in-play condition it would put back the mask that closing had just dropped.
        return update.exec() == 1;
    });
}

void TicketInPlayStore::closeLoss(std::int64_t ticket) {
    store::translatingErrors(file_, [&] {
        store::ConnectionLease lease = store::useConnection(file_);
        SQLite::Database& connection = lease.get();
        StoreWriter writer(connection, file_);
        // Wraps the leased connection in a writer to share close() with the postings. The ticket
        // must have its main draw, or close() throws.
        close(writer, ticket, std::nullopt);
    });
}

// Must run on the same connection as the purchase's history row, whose id it stores, so that both
// are kept or undone together.
std::int64_t TicketInPlayStore::open(StoreWriter& writer, const std::string& kind,
                                     std::int32_t price, std::int64_t purchaseLogId) {
    return store::translatingErrors(writer.filePath_, [&] {
        SQLite::Statement inPlay(writer.connection_, "select count(*) from " + TABLE_TICKET +
                                                         " where " + TICKET_SETTLED + " = 0");
        // count(*) yields one row even for an empty table, so the result of the step needs no
        // check.
        inPlay.executeStep();
        if (inPlay.getColumn(0).getInt() != 0) {
            // Caught here for a clear message; the unique index would refuse the insert too, but
            // as a bare constraint error. SQLite has no negative result codes, so -1 cannot be
            // mistaken for one of its own.
            throw StoreError("player store \"" + writer.filePath_ +
                                 "\": a ticket is already in play; it is resumed, not sold again",
                             -1);
        }
        // The columns not named here make the ticket new: settled takes its default of 0, and the
        // null amounts and cells say that nothing is drawn.
        SQLite::Statement insert(writer.connection_, "insert into " + TABLE_TICKET + " (" +
                                                         TICKET_KIND + "," + TICKET_PRICE + "," +
                                                         TICKET_LOG_ID + ") values (?,?,?)");
        insert.bind(1, kind);
        insert.bind(2, price);
        insert.bind(3, static_cast<std::int64_t>(purchaseLogId));
        insert.exec();
        engine::killpoint::afterStoreWrite("insert into " + TABLE_TICKET);
        // An INTEGER PRIMARY KEY is the rowid itself, so the last rowid of this connection is the
        // new ticket's id.
        return static_cast<std::int64_t>(writer.connection_.getLastInsertRowid());
    });
}

// Has to be called before closeDamaged(): once that has set settled to 1, the ticket no longer
// matches and this throws. It reads neither cells nor scratch state, so damage there does not stop
// it.
std::int32_t TicketInPlayStore::paidFor(StoreWriter& writer, std::int64_t ticket) {
    return store::translatingErrors(writer.filePath_, [&] {
        // What its purchase row took is what the player paid; the row's own price only when that
        // history row is gone.
        SQLite::Statement paid(
            writer.connection_,
            "select coalesce((select " + Database::LOG_AMOUNT_N + " from " + Database::TABLE_LOG +
                " where " + Database::LOG_ID + " = " + TABLE_TICKET + "." + TICKET_LOG_ID + "), " +
                TICKET_PRICE + ") from " + TABLE_TICKET + " where " + TICKET_ID + " = ?" + IN_PLAY);
        paid.bind(1, static_cast<std::int64_t>(ticket));
        if (!paid.executeStep()) {
            throw std::logic_error("ticket " + std::to_string(ticket) +
                                   " is not in play; it cannot be refunded");
        }
        const SQLite::Column amount = paid.getColumn(0);
        // Text or a fraction counts as 0, since SQLite columns can hold values of another type
        // than declared. Of whole numbers, 300 is given back as 300, while -5 and 3000000000 give
        // 0, the latter being above 2147483647.
        const long long value = amount.isInteger() ? amount.getInt64() : 0;
        // A price the ledger cannot hold is given back as nothing rather than as garbage.
        return value > 0 && value <= std::numeric_limits<std::int32_t>::max()
                   ? static_cast<std::int32_t>(value)
                   : 0;
    });
}

// Unlike close(), it does not ask for a drawn amount, so a ticket damaged before its draw can be
// refunded too.
void TicketInPlayStore::closeDamaged(StoreWriter& writer, std::int64_t ticket,
                                     std::int64_t refundLogId) {
    const int changed = store::translatingErrors(writer.filePath_, [&] {
        const std::string close = "update " + TABLE_TICKET + " set " + TICKET_SETTLED + " = 1, " +
                                  TICKET_WIN_LOG_ID + " = ?";
        const std::string which = " where " + TICKET_ID + " = ?" + IN_PLAY;
        // The damage may be a column of its play state gone: then the rest of it stays.
        std::optional<SQLite::Statement> prepared;
        try {
            // SQLite looks up column names when the statement is prepared, which happens in this
            // constructor. A missing column therefore shows before anything is written, and the
            // shorter statement can be tried.
            prepared.emplace(writer.connection_, close + ", " + DROP_PLAY_STATE + which);
        } catch (const SQLite::Exception& error) {
            if (error.getErrorCode() != SQLITE_ERROR_CODE) {
                throw;
            }
            prepared.emplace(writer.connection_, close + which);
        }
        SQLite::Statement& update = *prepared;
        // Both forms of the statement have the same two placeholders in the same order, so these
        // binds fit whichever was prepared.
        update.bind(1, static_cast<std::int64_t>(refundLogId));
        update.bind(2, static_cast<std::int64_t>(ticket));
        const int count = update.exec();
        engine::killpoint::afterStoreWrite("update " + TABLE_TICKET + " set " + TICKET_SETTLED);
        return count;
    });
    // Checked outside translatingErrors, so the std::logic_error goes straight to the caller. No
    // changed row means the ticket was closed before or never existed.
    if (changed != 1) {
        throw std::logic_error("ticket " + std::to_string(ticket) +
                               " is not in play; it cannot be refunded");
    }
}

// Marks the ticket settled and drops its play state in one update, so no row is left half closed.
// Of the draws it checks only the main amount; a bonus still undrawn does not hold it up.
void TicketInPlayStore::close(StoreWriter& writer, std::int64_t ticket,
                              std::optional<std::int64_t> winLogId) {
    const int changed = store::translatingErrors(writer.filePath_, [&] {
        SQLite::Statement update(writer.connection_,
                                 "update " + TABLE_TICKET + " set " + TICKET_SETTLED + " = 1, " +
                                     TICKET_WIN_LOG_ID + " = ?, " + DROP_PLAY_STATE + " where " +
                                     TICKET_ID + " = ?" + IN_PLAY + " and " + TICKET_AMOUNT_WON +
                                     " is not null");
        if (winLogId) {
            update.bind(1, static_cast<std::int64_t>(*winLogId));
        } else {
            // bind() with just an index binds null: a loss has no win row to point to.
            update.bind(1);
        }
        update.bind(2, static_cast<std::int64_t>(ticket));
        const int count = update.exec();
        engine::killpoint::afterStoreWrite("update " + TABLE_TICKET + " set " + TICKET_SETTLED);
        return count;
    });
    // The first close sets settled to 1, so a second one matches no row and ends here with a count
    // of 0.
    if (changed != 1) {
        // Settling twice would pay twice: the whole posting goes back.
        throw std::logic_error("ticket " + std::to_string(ticket) +
                               " is not in play or not drawn; it cannot be settled");
    }
}
