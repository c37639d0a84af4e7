#pragma once
// Holds an SDK's finished requests until the engine's next poll, so a result never reaches the
// game inside the call that asked for it and every callback runs on the frame thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace engine {

class CallbackQueue {
public:
    // Runs the game's callback with its result. May be empty when nobody listens.
    using Delivery = std::function<void()>;
    // Completes a request (changes the service's state) and hands back its delivery.
    using Settlement = std::function<Delivery()>;

    // `owner` names the service in the debug log when one of its callbacks throws.
    explicit CallbackQueue(std::string owner);

    void post(Settlement settle);

    // Settles and delivers, in order, everything posted before this call. Requests posted by a
    // callback wait for the next deliver. A callback that throws is logged and ends only itself.
    // A nested call (a callback that polls) does nothing.
    void deliver();

    // Settles everything still pending but drops the deliveries: the engine calls this when the
    // scene whose scripts would receive them ends. Safe to call from inside a callback.
    void discardDeliveries();

    std::size_t size() const { return batch_.size() + pending_.size(); }
    bool empty() const { return size() == 0; }

private:
    Delivery settle(const Settlement& settlement) const;
    void run(const Delivery& delivery) const;

    std::string owner_;
    std::deque<Settlement> pending_;
    std::deque<Settlement> batch_; // the part of the queue that the running deliver walks
    bool delivering_ = false;
};

} // namespace engine
