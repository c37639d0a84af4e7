#pragma once
// For tests of the waits for a posting: frames that go on without it, and a store that keeps
// a posting waiting, as a slow disk would.

#include "player/StoreQueries.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace postingwait {

// Frames do not wait for postings while one lives (the suite's frames otherwise do).
class NoWaitInFrame {
public:
    NoWaitInFrame() {
        if (const char* value = std::getenv(NAME)) {
            saved_ = value;
        }
        setenv(NAME, "0", 1);
    }
    ~NoWaitInFrame() {
        if (saved_) {
            setenv(NAME, saved_->c_str(), 1);
        } else {
            unsetenv(NAME);
        }
    }
    NoWaitInFrame(const NoWaitInFrame&) = delete;
    NoWaitInFrame& operator=(const NoWaitInFrame&) = delete;

private:
    static constexpr const char* NAME = "SCRATCH_POSTING_WAIT_MS";
    std::optional<std::string> saved_;
};

// Another connection holding the store's write lock: the posting waits for it, as for a slow
// disk.
class WriteLock {
public:
    explicit WriteLock(const std::string& file) : db_(inspect::open(file)) {
        db_.exec("BEGIN IMMEDIATE");
    }
    ~WriteLock() { release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    void release() {
        if (held_) {
            db_.exec("ROLLBACK");
            held_ = false;
        }
    }

private:
    SQLite::Database db_;
    bool held_ = true;
};

} // namespace postingwait
