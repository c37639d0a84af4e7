#pragma once
// The engine's one error guard: whatever a call throws is written to the debug log as
// "<who> failed: <what>" and ends only that call. Every phase of a frame runs under it.

#include "platform/core/Log.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

template <class F> bool guardedCall(std::string_view who, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string(who) + " failed: " + e.what());
    } catch (...) {
        Log::error(std::string(who) + " failed: unknown error");
    }
    return false;
}

} // namespace engine
