#pragma once
// The little state that survives a change of scene within one run. Memory only; the store
// stays the one lasting copy of the player's data.

#include "player/SettingsClass.h"

#include <cstdint>
#include <memory>

class CrossSceneClass {
public:
    CrossSceneClass() = delete;

    // The home screen's own record, shared with the ticket scene rather than copied.
    inline static std::shared_ptr<SettingsClass> settings;
    // Whether the returning-player greeting was shown in this run.
    inline static bool alreadyBeenHomeScreen = false;
    // Screen width in pixels, recorded by the home scene; toasts size their band from it.
    inline static std::int32_t screenWidtch = 0;
    // A ticket scene left its unsettled ticket for later (HOME); the home screen says so once.
    inline static bool ticketKeptForLater = false;

    // Back to the values at process start, so tests do not leak into each other.
    static void reset() {
        settings.reset();
        alreadyBeenHomeScreen = false;
        screenWidtch = 0;
        ticketKeptForLater = false;
    }
};
