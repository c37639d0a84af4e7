/*
 * Tracks by commit number what has been copied and whether a frame must wait. Commits may land
 * while a copy runs: if copying starts at commit 1 and shown commit 2 follows, finishing sets
 * copied_ to 1, so the frame stays held and another copy is wanted. A refusal ends both holding
 * and copying.
 */
#include "platform/device/StoreSync.h"

#include "platform/core/Log.h"

#include <utility>

namespace engine {

void StoreSync::committed(bool shown) {
    if (!enabled_) {
        return;
    }
    ++commits_;
    if (shown) {
        lastShown_ = commits_;
    }
}

bool StoreSync::copyWanted() const {
    return enabled_ && copying_ < 0 && copied_ < commits_ && !refused();
}

void StoreSync::copyStarted() {
    copying_ = commits_;
}

void StoreSync::copyFinished(const std::string& error) {
    if (copying_ < 0) {
        return;
    }
    // A failed copy releases the frames that waited for it too: the player is told instead.
    copied_ = copying_;
    copying_ = -1;
    if (!error.empty()) {
        refuse(error);
    }
}

bool StoreSync::holdsFrame() const {
    return enabled_ && copied_ < lastShown_ && !refused();
}

void StoreSync::refuse(std::string reason) {
    // The first reason is kept; later ones are dropped.
    if (refused()) {
        return;
    }
    Log::error("The browser does not keep the game's data: " + reason);
    refusal_ = reason.empty() ? std::string("storage refused") : std::move(reason);
}

StoreSync& storeSync() {
    static StoreSync sync;
    return sync;
}

} // namespace engine
