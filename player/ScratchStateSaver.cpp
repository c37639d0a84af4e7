#include "player/ScratchStateSaver.h"

#include <SQLiteCpp/Database.h>

#include <exception>
#include <utility>

ScratchStateSaver::ScratchStateSaver(TicketInPlayStore store, std::int64_t ticket)
    : store_(std::move(store)), ticket_(ticket), thread_([this] { run(); }) {}

ScratchStateSaver::~ScratchStateSaver() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ScratchStateSaver::save(std::vector<KeptCellState> states) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(states);
    }
    changed_.notify_all();
}

void ScratchStateSaver::flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::optional<std::string> ScratchStateSaver::takeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void ScratchStateSaver::run() {
    // Kept from one save to the next, opened at the first; a failure closes it, and the next
    // save opens a fresh one.
    std::optional<SQLite::Database> connection;
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) {
            return; // stopping, with nothing left to write
        }
        std::vector<KeptCellState> states = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        std::optional<std::string> failure;
        try {
            if (!connection) {
                connection.emplace(store_.saveConnection());
            }
            store_.saveUncoveredState(*connection, ticket_, states);
        } catch (const std::exception& error) {
            failure = error.what();
            connection.reset();
        }
        lock.lock();
        writing_ = false;
        if (failure) {
            failure_ = std::move(failure);
        }
        changed_.notify_all();
    }
}
