#pragma once
// A few threads that decode pictures while the main thread goes on. Jobs must not touch the
// log or anything else of the main thread's but memory handed to them for the job; they return
// what they made through their future.
// The pool finishes every job handed to it before it goes.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

struct SDL_Thread;

namespace engine {

class DecodePool {
public:
    // No threads: every job runs inline, in run() (a build that cannot start threads).
    explicit DecodePool(unsigned threads);
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // False when jobs run inline.
    bool threaded() const { return !threads_.empty(); }

    template <class F> auto run(F job) -> std::future<decltype(job())> {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto result = task->get_future();
        if (threads_.empty()) {
            (*task)();
            return result;
        }
        {
            const std::lock_guard lock(mutex_);
            jobs_.emplace_back([task] { (*task)(); });
        }
        ready_.notify_one();
        return result;
    }

private:
    static int entry(void* pool);
    void work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    // SDL's threads, not std::thread: SDL frees what it keeps per thread (its error text, set by
    // a failed decode) only when one of its own threads ends.
    std::vector<SDL_Thread*> threads_;
};

} // namespace engine
