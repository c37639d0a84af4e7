#pragma once
// How the store reaches SQLite: a fresh connection for every operation, and SQLite's failures
// turned into StoreError so that nothing outside player/ has to know SQLiteCpp. For player/
// sources only.

#include "player/StoreError.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <string>
#include <utility>

namespace store {

// The file behind a connection string of the form "URI=file:<path>". The rest is a plain path,
// not an SQLite URI, so '?' or '#' in a folder name mean nothing special.
std::string filePathOf(const std::string& connectionString);

// How long a connection waits for another's lock before it fails as busy.
inline constexpr int BUSY_WAIT_MS = 5000;

// Opens read-write, creating a missing file, and reads the schema straight away: SQLite opens
// lazily, and a file that is not a database should fail here, before anything is written.
SQLite::Database openConnection(const std::string& filePath);

StoreError storeErrorFrom(const std::string& filePath, const SQLite::Exception& error);

// Runs work, rethrowing SQLite's exceptions as StoreError naming the file.
template <typename Work>
decltype(auto) translatingErrors(const std::string& filePath, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const SQLite::Exception& error) {
        throw storeErrorFrom(filePath, error);
    }
}

} // namespace store
