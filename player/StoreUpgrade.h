#pragma once
// Brings a store written by an older build up to this build's layout, once: the version it has
// is SQLite's user_version of scratch.db. For player/ sources only.

namespace SQLite {
class Database;
}

namespace store {

// 0: every settled ticket still holds its cells and its scratch mask (about 8.5 KB a ticket).
// 1: a settled ticket keeps only what the ledger shows of it.
inline constexpr int STORE_VERSION = 1;

// Upgrades the store on `connection` to STORE_VERSION when it is older; a store at it is only
// read. Each step is a transaction of its own and a kill point, and an interrupted upgrade
// is finished by the next open. Throws SQLite's exceptions.
void upgradeOnce(SQLite::Database& connection);

} // namespace store
