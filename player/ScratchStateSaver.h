#pragma once
// Writes a ticket in play's scratch state off the main thread. A durable write waits for the
// disk (a few milliseconds for every sync, several syncs a commit), which would stall a frame
// twice a second while the player scratches; here the frame only hands the state over.
//
// Hand-overs that arrive while a write is under way are folded into one: the latest state
// wins. Each write is TicketInPlayStore::saveUncoveredState on the saver's own connection,
// kept for the saver's life; the store's other connections wait for it (and it for them)
// rather than fail as busy. Writes made here are not kill points (those count the main
// thread's writes).

#include "player/TicketInPlay.h"
#include "player/TicketInPlayStore.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace SQLite {
class Database;
}

class ScratchStateSaver {
public:
    ScratchStateSaver(TicketInPlayStore store, std::int64_t ticket);
    // Finishes what was handed over, then stops.
    ~ScratchStateSaver();
    ScratchStateSaver(const ScratchStateSaver&) = delete;
    ScratchStateSaver& operator=(const ScratchStateSaver&) = delete;

    // Queues `states` to be written; returns at once.
    void save(std::vector<KeptCellState> states);
    // Waits until everything handed over is written (or has failed).
    void flush();
    // The failure of the last write since the previous call, if it failed; cleared by reading.
    std::optional<std::string> takeFailure();

private:
    void run();
    // One write on `connection`, opened at the first and kept from one save to the next; a
    // failure closes it (the next save opens a fresh one) and is kept for takeFailure().
    void write(std::unique_ptr<SQLite::Database>& connection,
               const std::vector<KeptCellState>& states);

    TicketInPlayStore store_;
    std::int64_t ticket_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::vector<KeptCellState>> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::unique_ptr<SQLite::Database> inlineConnection_; // the frame's, where there are no threads
    std::thread thread_; // last: starts once everything above exists (none without threads)
};
