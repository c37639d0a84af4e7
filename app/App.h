#pragma once
// One run of the game: sets up the engine, its services and a backend, loads the first scene
// and runs frames until the player quits or the input script ends.

#include "app/AppOptions.h"

// Returns the process exit code: 0 on a normal end, 1 when start-up fails, 3 when an input
// script met problems.
int runApp(const AppOptions& options);
