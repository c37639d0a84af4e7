/*
 * Turns a store failure into words for the player: a StoredValueError brings its own reason, and
 * any other error is sorted by its SQLite result code.
 */
#include "player/StoreErrorReason.h"

#include "player/StoreError.h"

namespace {

// SQLite's primary result codes that a player can do something about.
constexpr int SQLITE_PERM = 3;
constexpr int SQLITE_READONLY = 8;
constexpr int SQLITE_IOERR = 10;
constexpr int SQLITE_CORRUPT = 11;
constexpr int SQLITE_FULL = 13;
constexpr int SQLITE_CANTOPEN = 14;
constexpr int SQLITE_NOTADB = 26;

} // namespace

std::string storeErrorReason(const StoreError& error) {
    // Has to come before the switch: a StoredValueError carries code -1, whose low byte 255
    // matches no case and would give only the general text.
    if (const auto* value = dynamic_cast<const StoredValueError*>(&error)) {
        return value->reason();
    }
    // Extended SQLite codes keep the primary code in their low byte: 266 & 0xFF is 10, so a failed
    // read lands on SQLITE_IOERR.
    switch (error.code() & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the save file (scratch.db) is damaged or is not a save file";
    case SQLITE_CANTOPEN:
        return "the save file (scratch.db) cannot be opened; something else may be in its place";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "the game's data folder cannot be written";
    case SQLITE_FULL:
        return "the device is full";
    case SQLITE_IOERR:
        return "the device reported an error reading or writing the save file";
    default:
        return "the save file (scratch.db) cannot be used";
    }
}

std::string refusalText(std::string_view notDone, const StoreError& error,
                        std::string_view afterwards) {
    std::string text(notDone);
    text.append(": ").append(storeErrorReason(error)).append(". ").append(afterwards);
    return text;
}
