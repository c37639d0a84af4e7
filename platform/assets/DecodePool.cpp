/*
 * Runs queued jobs first in, first out on SDL threads that share one queue, one mutex and one stop
 * flag. Workers sleep until a job arrives or the destructor sets the flag, and leave only once the
 * queue is empty.
 */
#include "platform/assets/DecodePool.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

DecodePool::DecodePool(unsigned threads) {
    if (threads == 0) {
        return; // every job runs inline, in run()
    }
    for (unsigned i = 0; i < threads; ++i) {
        SDL_Thread* t = SDL_CreateThread(&DecodePool::entry, "decode", this);
        if (t == nullptr) {
            // Fewer threads than asked for will do; only having none at all is an error.
            break;
        }
        threads_.push_back(t);
    }
    if (threads_.empty()) {
        throw std::runtime_error(std::string("Cannot start a decoding thread: ") + SDL_GetError());
    }
}

int DecodePool::entry(void* pool) {
    static_cast<DecodePool*>(pool)->work();
    return 0;
}

DecodePool::~DecodePool() {
    {
        // Set under the lock, so a worker can't miss the wake-up between testing the flag and
        // going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (SDL_Thread* t : threads_) {
        SDL_WaitThread(t, nullptr);
    }
}

void DecodePool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return; // stopping, and every job is done
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run with the lock released, so other workers can take jobs meanwhile.
        job();
    }
}

} // namespace engine
