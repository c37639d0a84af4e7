/*
 * Reports each commit of a watched connection to the store sync, telling it whether the committing
 * thread is in background mode at that moment.
 */
#include "player/DurableCommits.h"

#include "platform/device/StoreSync.h"
#include "player/StoreError.h"

#include <sqlite3.h>

namespace {

// A count rather than a flag, so that guards can nest: when the inner of two ends, 1 remains and
// commits still count as background.
thread_local int background = 0;

int onCommit(void* /*unused*/) {
    engine::storeSync().committed(background == 0);
    return 0; // the commit goes ahead
}

} // namespace

void checkStorageKept() {
    const engine::StoreSync& sync = engine::storeSync();
    if (sync.enabled() && sync.refused()) {
        throw StoreError("the browser does not keep the game's data: " + sync.refusal(),
                         SQLITE_PERM);
    }
}

void watchCommits(SQLite::Database& connection) {
    if (!engine::storeSync().enabled()) {
        return;
    }
    checkStorageKept();
    sqlite3_commit_hook(connection.getHandle(), &onCommit, nullptr);
}

BackgroundCommits::BackgroundCommits() {
    ++background;
}

BackgroundCommits::~BackgroundCommits() {
    --background;
}
