#pragma once
// SIGTERM and SIGINT end a run the way closing the window does: the loop stops after the frame
// it is in, so the log and the stats are flushed and the store is closed on the way out.

// Installs the handlers; the first signal asks the run to stop, a second one ends the process.
void catchStopSignals();

// Whether a stop signal has arrived.
bool stopRequested();
