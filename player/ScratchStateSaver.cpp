/*
 * Passes scratch states from the calling thread to one worker through a single slot, pending_,
 * guarded by mutex_. save() fills the slot, run() empties it and calls write() with the lock
 * released, and flush() waits until the slot is empty and no write is running. One condition
 * variable carries both signals, hence notify_all. Without threads, save() calls write() directly
 * and the slot stays empty.
 */
#include "player/ScratchStateSaver.h"

#include "platform/core/Threads.h"
#include "player/DurableCommits.h"

#include <SQLiteCpp/Database.h>

#include <exception>
#include <utility>

ScratchStateSaver::ScratchStateSaver(TicketInPlayStore store, std::int64_t ticket)
    : store_(std::move(store)), ticket_(ticket) {
    if constexpr (engine::HAS_THREADS) {
        thread_ = std::thread([this] { run(); });
    }
}

ScratchStateSaver::~ScratchStateSaver() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ScratchStateSaver::save(std::vector<KeptCellState> states) {
    if (!thread_.joinable()) {
        write(inlineConnection_, states); // no threads: the frame writes it
        return;
    }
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
    std::unique_ptr<SQLite::Database> connection;
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) {
            return; // stopping, with nothing left to write
        }
        std::vector<KeptCellState> states = std::move(*pending_);
        // Moving out of an optional leaves it engaged, so reset() is what marks the slot empty.
        // writing_ is set under the same lock, otherwise flush() could return before this write
        // has happened.
        pending_.reset();
        writing_ = true;
        lock.unlock();
        write(connection, states);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

void ScratchStateSaver::write(std::unique_ptr<SQLite::Database>& connection,
                              const std::vector<KeptCellState>& states) {
    std::optional<std::string> failure;
    try {
        const BackgroundCommits kept;
        if (!connection) {
            connection = std::make_unique<SQLite::Database>(store_.saveConnection());
        }
        store_.saveUncoveredState(*connection, ticket_, states);
    } catch (const std::exception& error) {
        failure = error.what();
        connection.reset();
    }
    if (failure) {
        // run() has released mutex_ by now, so locking it again cannot deadlock. The failure is
        // stored before run() clears writing_, so takeFailure() after flush() finds it.
        const std::lock_guard lock(mutex_);
        failure_ = std::move(failure);
    }
}
