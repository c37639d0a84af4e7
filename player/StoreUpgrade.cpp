#include "player/StoreUpgrade.h"

#include "platform/core/Log.h"
#include "platform/device/KillPoint.h"
#include "player/TicketInPlayStore.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <string>

namespace store {

void upgradeOnce(SQLite::Database& connection) {
    if (connection.execAndGet("pragma user_version").getInt() >= STORE_VERSION) {
        return;
    }
    try {
        if (TicketInPlayStore::pruneSettled(connection) > 0) {
            engine::killpoint::afterStoreWrite("prune settled tickets");
        }
    } catch (const SQLite::Exception& error) {
        // A ticket table without one of the columns it names (a damaged store): nothing is
        // pruned, and the store opens as it is.
        if (error.getErrorCode() != SQLITE_ERROR) {
            throw;
        }
        engine::Log::warning(std::string("Settled tickets were not pruned: ") + error.what());
    }
    // The pruned tickets leave most of an older file as free pages, which SQLite keeps. One
    // vacuum copies what is left (the history and small rows, a few pages a hundred tickets)
    // into a file of its size; asked on the free pages, so a kill before it is made good.
    if (connection.execAndGet("pragma freelist_count").getInt() > 0) {
        connection.exec("vacuum");
        engine::killpoint::afterStoreWrite("vacuum");
        // The vacuumed file is in the log until it is copied back; only then does it shrink.
        connection.exec("pragma wal_checkpoint(truncate)");
    }
    connection.exec("pragma user_version = " + std::to_string(STORE_VERSION));
    engine::killpoint::afterStoreWrite("pragma user_version");
}

} // namespace store
