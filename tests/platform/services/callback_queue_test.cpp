/*
 * Checks a queue of requests that are answered later in two steps. A posted function settles its
 * request and returns a second function, the delivery, which tells the caller. deliver() runs both
 * steps for one request before going on to the next, and a pass leaves requests posted during it
 * for the next call. Discarding still settles what is queued but drops the deliveries, even when a
 * callback asks for it halfway through a pass.
 */
#include "platform/services/CallbackQueue.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::CallbackQueue;

// Posts a request whose settlement and delivery are both written to `events`.
void postRecorded(CallbackQueue& queue, std::vector<std::string>& events, const std::string& name) {
    // Both lambdas run after this function has returned, so the name is captured by value.
    // `events` is captured by reference and has to outlive the queue's work.
    queue.post([&events, name]() -> CallbackQueue::Delivery {
        events.push_back("settle " + name);
        return [&events, name] { events.push_back("deliver " + name); };
    });
}

TEST(CallbackQueueTest, NothingRunsUntilDeliverThenEverythingInOrder) {
    CallbackQueue queue("Test");
    std::vector<std::string> events;
    postRecorded(queue, events, "a");
    postRecorded(queue, events, "b");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(queue.size(), 2u);

    queue.deliver();
    EXPECT_EQ(events, (std::vector<std::string>{"settle a", "deliver a", "settle b", "deliver b"}));
    EXPECT_TRUE(queue.empty());
}

TEST(CallbackQueueTest, RequestsPostedByACallbackWaitForTheNextDeliver) {
    CallbackQueue queue("Test");
    std::vector<std::string> events;
    // A callback that asks again every time would never let deliver return if it were answered
    // in the same pass.
    std::function<void()> askAgain;
    // Assigned after its declaration so that the lambda can refer to the function it is stored in.
    askAgain = [&] {
        queue.post([&]() -> CallbackQueue::Delivery {
            return [&] {
                events.push_back("answer");
                askAgain();
            };
        });
    };
    askAgain();

    queue.deliver();
    EXPECT_EQ(events.size(), 1u);
    // The callback has already asked again, and that request is waiting instead of being answered
    // in the same pass.
    EXPECT_EQ(queue.size(), 1u);
    queue.deliver();
    EXPECT_EQ(events.size(), 2u);
}

TEST(CallbackQueueTest, ANestedDeliverDoesNotRunLaterCallbacksEarly) {
    CallbackQueue queue("Test");
    std::vector<std::string> events;
    queue.post([&]() -> CallbackQueue::Delivery {
        return [&] {
            events.push_back("first begins");
            // Called while the outer pass is still in the first callback, this returns without
            // running anything. "second" is settled after "first ends".
            queue.deliver();
            events.push_back("first ends");
        };
    });
    postRecorded(queue, events, "second");

    queue.deliver();
    EXPECT_EQ(events, (std::vector<std::string>{"first begins", "first ends", "settle second",
                                                "deliver second"}));
}

TEST(CallbackQueueTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    engine::LogCapture log;
    CallbackQueue queue("Test service");
    std::vector<std::string> events;
    // Fails in the delivery, whereas the next request fails while settling. Neither may keep the
    // third from running.
    queue.post([]() -> CallbackQueue::Delivery {
        return [] { throw std::runtime_error("handler broke"); };
    });
    queue.post([]() -> CallbackQueue::Delivery { throw std::runtime_error("settle broke"); });
    postRecorded(queue, events, "after");

    EXPECT_NO_THROW(queue.deliver());
    EXPECT_EQ(events, (std::vector<std::string>{"settle after", "deliver after"}));
    // The queue's name opens the message, so the log tells which service the handler belonged to.
    EXPECT_TRUE(log.contains("Test service callback failed: handler broke"));
    EXPECT_TRUE(log.contains("settle broke"));
}

TEST(CallbackQueueTest, DiscardCompletesRequestsButDropsTheirCallbacks) {
    CallbackQueue queue("Test");
    std::vector<std::string> events;
    postRecorded(queue, events, "a");
    postRecorded(queue, events, "b");

    // Settling still runs, so the requests are completed; what is lost is the news of it. The
    // deliver() further down finds nothing left to do.
    queue.discardDeliveries();
    EXPECT_EQ(events, (std::vector<std::string>{"settle a", "settle b"}));
    EXPECT_TRUE(queue.empty());
    queue.deliver();
    EXPECT_EQ(events.size(), 2u);
}

TEST(CallbackQueueTest, DiscardFromInsideACallbackDropsTheRestOfThatPass) {
    // A handler that leaves its scene: the scene's other callbacks must not arrive afterwards.
    CallbackQueue queue("Test");
    std::vector<std::string> events;
    queue.post([&]() -> CallbackQueue::Delivery {
        return [&] {
            events.push_back("leaves the scene");
            queue.discardDeliveries();
        };
    });
    postRecorded(queue, events, "late");

    queue.deliver();
    // "late" was in the pass already under way, and it is still settled but not delivered.
    EXPECT_EQ(events, (std::vector<std::string>{"leaves the scene", "settle late"}));
    EXPECT_TRUE(queue.empty());
}

} // namespace
