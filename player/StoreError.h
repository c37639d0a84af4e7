#pragma once
// A failure of SQLite inside the player store, with SQLite's own message.

#include <stdexcept>
#include <string>

class StoreError : public std::runtime_error {
public:
    StoreError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}

    // SQLite's result code, or -1 when SQLite gave none.
    int code() const noexcept { return code_; }

private:
    int code_;
};
