#include "app/StopSignals.h"

#include <csignal>

namespace {

// The one thing a signal handler may safely touch.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
    // A second signal is not asked nicely again.
    std::signal(signal, SIG_DFL);
}

} // namespace

void catchStopSignals() {
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
}

bool stopRequested() {
    return stopSignal != 0;
}
