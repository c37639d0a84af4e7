#pragma once
// The store's side of the data folder's sync (platform/device/StoreSync.h): every commit of a
// connection is reported there, and where the browser has refused to keep the data folder a
// connection is refused as one to a folder that cannot be written. Does nothing while the sync
// is off (the desktop). For player/ sources only.

#include <SQLiteCpp/Database.h>

// Reports the connection's commits; throws as checkStorageKept() does.
void watchCommits(SQLite::Database& connection);

// Throws StoreError (SQLite's "permission denied") once the browser has refused the storage: a
// kept connection is refused from then on too.
void checkStorageKept();

// While one lives, this thread's commits are kept without being shown: no frame waits for
// them (a ticket's scratch state, saved while the player scratches on).
class BackgroundCommits {
public:
    BackgroundCommits();
    ~BackgroundCommits();
    BackgroundCommits(const BackgroundCommits&) = delete;
    BackgroundCommits& operator=(const BackgroundCommits&) = delete;
};
