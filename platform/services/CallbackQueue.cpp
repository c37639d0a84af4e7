/*
 * Holds posted settlements in order and completes them when deliver() is called. Each settlement
 * runs first and returns a delivery, which runs before the next settlement is taken. Exceptions
 * from either step are logged and stop there, so the remaining entries still run.
 */
#include "platform/services/CallbackQueue.h"

#include "platform/core/Log.h"

#include <exception>
#include <utility>

namespace engine {

CallbackQueue::CallbackQueue(std::string owner) : owner_(std::move(owner)) {}

void CallbackQueue::post(Settlement settle) {
    pending_.push_back(std::move(settle));
}

void CallbackQueue::deliver() {
    // A callback that calls deliver() again returns here, leaving the outer loop to continue.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    // Settlements posted by a callback land in pending_ and wait for the next deliver().
    batch_ = std::exchange(pending_, {});
    while (!batch_.empty()) {
        const Settlement settlement = std::move(batch_.front());
        batch_.pop_front();
        run(settle(settlement));
    }
    delivering_ = false;
}

// Settlements still run, oldest batch first, but their returned deliveries are dropped.
void CallbackQueue::discardDeliveries() {
    while (!batch_.empty() || !pending_.empty()) {
        auto& from = batch_.empty() ? pending_ : batch_;
        const Settlement settlement = std::move(from.front());
        from.pop_front();
        settle(settlement);
    }
}

CallbackQueue::Delivery CallbackQueue::settle(const Settlement& settlement) const {
    if (!settlement) {
        return {};
    }
    try {
        return settlement();
    } catch (const std::exception& e) {
        Log::error(owner_ + ": a request could not be completed: " + e.what());
    } catch (...) {
        Log::error(owner_ + ": a request could not be completed");
    }
    return {};
}

void CallbackQueue::run(const Delivery& delivery) const {
    if (!delivery) {
        return;
    }
    try {
        delivery();
    } catch (const std::exception& e) {
        Log::error(owner_ + " callback failed: " + e.what());
    } catch (...) {
        Log::error(owner_ + " callback failed with an unknown exception");
    }
}

} // namespace engine
