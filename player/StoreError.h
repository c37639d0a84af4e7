#pragma once
// A failure of SQLite inside the player store, with SQLite's own message.

#include <stdexcept>
#include <string>
#include <utility>

class StoreError : public std::runtime_error {
public:
    StoreError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}

    // SQLite's result code, or -1 when SQLite gave none.
    int code() const noexcept { return code_; }

private:
    int code_;
};

// A stored value the game cannot take as it stands (a balance outside 0..2^31-1, or not a whole
// number). The store is left as it is until it is put right by hand.
class StoredValueError : public StoreError {
public:
    StoredValueError(const std::string& message, std::string reason)
        : StoreError(message, -1), reason_(std::move(reason)) {}

    // What is wrong, in the player's words.
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

// The stored balance is not the one a posting was worked out from: something else (another copy
// of the game, a hand edit) changed it since it was read. Read it again before trying again.
class BalanceChangedError : public StoredValueError {
public:
    using StoredValueError::StoredValueError;
};

// The player's words for a store whose rows do not hold together: it is left as it is.
inline constexpr const char* HISTORY_WITHOUT_PLAYER =
    "the save file holds a points history but no player";
inline constexpr const char* MORE_THAN_ONE_PLAYER = "the save file holds more than one player";
