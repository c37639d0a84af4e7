/*
 * Steps a coroutine against the frame clock: arm fixes when its wait ends, ready tests that, and
 * resume runs it to the next wait. A new wait starts unarmed and is never ready until arm has seen
 * it.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace engine {

void Routine::arm(const Time& time) {
    if (done()) {
        return;
    }
    Wait& w = handle_.promise().wait;
    // A wait already armed keeps its wake time, so repeated calls do not postpone it.
    if (w.armed || w.kind == Wait::Kind::None) {
        return;
    }
    w.armed = true;
    // Even a wait of zero seconds armed in frame 10 cannot end before frame 11.
    w.minFrame = time.frameCount + 1;
    w.wakeTime = w.kind == Wait::Kind::Seconds ? time.time + static_cast<double>(w.seconds) : 0.0;
}

bool Routine::ready(const Time& time) const {
    if (done()) {
        return false;
    }
    const Wait& w = handle_.promise().wait;
    if (!w.armed || time.frameCount < w.minFrame) {
        return false;
    }
    // A small tolerance so that 30 frames of 1/60 s do make half a second.
    return w.kind != Wait::Kind::Seconds || time.time + 1e-6 >= w.wakeTime;
}

std::exception_ptr Routine::resume() {
    if (done()) {
        return nullptr;
    }
    // Cleared before resuming, because the step stores its next wait here.
    handle_.promise().wait = {};
    handle_.resume();
    return takeError();
}

std::exception_ptr Routine::takeError() {
    if (!handle_) {
        return nullptr;
    }
    // Hands the exception over once; a second call returns null.
    return std::exchange(handle_.promise().error, nullptr);
}

} // namespace engine
