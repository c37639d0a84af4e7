/*
 * Runs handed-over work in order on one worker thread and gives the caller a future to poll. post
 * and run share the queue under mutex_, and changed_ wakes the worker. An exception from the work
 * is kept in its future and rethrown by outcome, so it does not end the worker.
 */
#include "player/PostingThread.h"

#include "platform/core/Threads.h"

#include <cstdlib>
#include <utility>

bool Posting::landed(std::chrono::milliseconds wait) const {
    // A Posting that was never handed over counts as landed.
    return !done_.valid() || done_.wait_for(wait) == std::future_status::ready;
}

void Posting::outcome() const {
    if (done_.valid()) {
        done_.get();
    }
}

bool Posting::pending() const {
    return done_.valid() && !landed();
}

bool Posting::poll() {
    return landed(postingWaitInFrame(polls_++));
}

PostingThread::PostingThread() = default;

PostingThread::~PostingThread() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

Posting PostingThread::post(std::function<void()> work) {
    std::packaged_task<void()> task(std::move(work));
    Posting posting(task.get_future().share());
    if constexpr (!engine::HAS_THREADS) {
        task(); // no threads: the frame posts it
        return posting;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); }); // at the first posting: a seller may sell none
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    changed_.notify_all();
    return posting;
}

void PostingThread::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) {
            return; // stopping, with everything handed over posted
        }
        std::packaged_task<void()> task = std::move(queue_.front());
        queue_.pop_front();
        // Released while the work runs, so a frame can queue more without waiting for it.
        lock.unlock();
        task();
        lock.lock();
    }
}

std::chrono::milliseconds postingWaitInFrame(int poll) {
    const char* value = std::getenv("SCRATCH_POSTING_WAIT_MS");
    char* end = nullptr;
    const long ms = value != nullptr ? std::strtol(value, &end, 10) : -1;
    // Only a whole, non-negative number counts: "12" gives 12 ms, while "", "12x" and "-5" fall
    // through to the default.
    if (value != nullptr && *value != '\0' && *end == '\0' && ms >= 0) {
        return std::chrono::milliseconds(ms);
    }
    return poll == 0 ? std::chrono::milliseconds(0) : POSTING_WAIT_IN_FRAME;
}
