/*
 * Ends or signals the process at a store write or frame chosen through environment variables. Each
 * setting is read once, on first use, and kept for the whole run, so later changes to the
 * environment have no effect. Store writes are counted under a mutex, and killNow prints its
 * reason before the process dies.
 */
#include "platform/device/KillPoint.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace engine::killpoint {
namespace {

// The setting's number; absent when it is not set or not a number.
std::optional<long> setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    // The whole text must be a number: "12" gives 12, while "12x" and "-1" count as unset.
    if (*end != '\0' || n < 0) {
        return std::nullopt;
    }
    return n;
}

[[noreturn]] void killNow(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    // SIGKILL runs no exit handlers, so the line is flushed by hand first.
    std::fflush(stderr);
    std::raise(SIGKILL);
    std::_Exit(137); // not reached: SIGKILL cannot be caught
}

struct StoreWrites {
    std::optional<long> killAfter = setting(AFTER_STORE_WRITE);
    std::mutex mutex; // the postings' thread counts its writes too
    long count = 0;
};

StoreWrites& storeWrites() {
    static StoreWrites writes;
    return writes;
}

} // namespace

void afterStoreWrite(std::string_view what) {
    StoreWrites& writes = storeWrites();
    if (!writes.killAfter) {
        return;
    }
    // The lock covers counting, printing and the kill, so no other thread can log a further write
    // before the process ends.
    const std::lock_guard lock(writes.mutex);
    ++writes.count;
    std::fprintf(stderr, "store write %ld: %.*s\n", writes.count, static_cast<int>(what.size()),
                 what.data());
    std::fflush(stderr);
    // The count is at least 1 here, so a setting of 0 lists the writes and never kills.
    if (writes.count == *writes.killAfter) {
        killNow("killed after store write " + std::to_string(writes.count));
    }
}

void atFrame(long frame) {
    static const std::optional<long> killAt = setting(AT_FRAME);
    static const std::optional<long> termAt = setting(SIGTERM_AT_FRAME);
    static const std::optional<long> intAt = setting(SIGINT_AT_FRAME);
    if (killAt && *killAt == frame) {
        killNow("killed at frame " + std::to_string(frame));
    }
    if (termAt && *termAt == frame) {
        std::raise(SIGTERM);
    }
    if (intAt && *intAt == frame) {
        std::raise(SIGINT);
    }
}

bool drawingSkipped() {
    static const bool skipped = setting(NO_DRAWING).value_or(0) == 1;
    return skipped;
}

} // namespace engine::killpoint
