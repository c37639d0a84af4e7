#pragma once
// Runs a scene's postings (a purchase, a kept draw, a settlement) one after another on a thread
// of its own, so that the frame that asks for one does not wait for the disk's sync. The scene
// polls the posting every frame (landed) and shows the player its result only once it has
// landed; meanwhile the loading circle turns. Postings land in the order they were handed over.
//
// The thread keeps its own store connection from one posting to the next. Destroying the
// PostingThread (the scene ends, the game quits) waits for every posting handed over: none is
// cut short by a scene change. Without threads (the browser build) a posting runs inline,
// inside the call that hands it over, as it always has there.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// One posting handed over: whether it has landed, and its outcome.
class Posting {
public:
    Posting() = default;
    // Whether the posting has landed (committed or failed), waiting at most `wait` for it.
    bool landed(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) const;
    // Once landed: rethrows the posting's failure, if it failed.
    void outcome() const;
    // Whether a posting was handed over and has not landed yet.
    bool pending() const;
    // Once a frame: whether the posting has landed, waiting for it as long as a frame may
    // (postingWaitInFrame): in the frame that handed it over, busy with the tap's own work,
    // not at all; in the frames after it, which only turn the loading circle, a little.
    bool poll();

private:
    friend class PostingThread;
    explicit Posting(std::shared_future<void> done) : done_(std::move(done)) {}
    std::shared_future<void> done_;
    int polls_ = 0;
};

class PostingThread {
public:
    PostingThread();
    ~PostingThread();
    PostingThread(const PostingThread&) = delete;
    PostingThread& operator=(const PostingThread&) = delete;

    // Queues `work` after every posting handed over before it.
    Posting post(std::function<void()> work);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::packaged_task<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_; // started by the first posting (never without threads)
};

// How long a frame after the one that handed a posting over waits for it before it goes on
// without it: a frame that only turns the loading circle has this much to spare, and headless
// runs whose frames are not paced (scripts, benchmarks) get this much wall time a frame for a
// posting to land. SCRATCH_POSTING_WAIT_MS sets the wait of every frame, the first included:
// the test suite waits for every posting as the frame did before; a test of the wait sets 0.
inline constexpr std::chrono::milliseconds POSTING_WAIT_IN_FRAME{6};
// The wait for the `poll`th poll of a posting (0: the frame that handed it over).
std::chrono::milliseconds postingWaitInFrame(int poll);
