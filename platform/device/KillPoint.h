#pragma once
// Test-only kill points for crash-consistency tests. The game runs its real code path; when the
// environment asks for it, the process ends itself with SIGKILL at an exact moment, as a power
// cut or the system's task killer would:
//
//   SCRATCH_KILL_AFTER_STORE_WRITE=N  killed right after its Nth store write (N >= 1). Any value,
//                                     0 included, also prints every store write to stderr as
//                                     "store write <n>: <what>", so a clean run lists the points.
//   SCRATCH_KILL_AT_FRAME=N           killed at the start of frame N (N >= 1).
//   SCRATCH_SIGTERM_AT_FRAME=N        raises SIGTERM at the start of frame N (SIGINT likewise with
//   SCRATCH_SIGINT_AT_FRAME=N)        the second), for tests of how a run ends on a stop signal.
//   SCRATCH_KILL_TRIAL_NO_DRAWING=1   a headless run draws no frames: a kill trial looks at the
//                                     store, not the screen, and drawing is most of its time.
//
// Before it kills, the process prints "killed after store write <n>" or "killed at frame <n>" to
// stderr. Without these settings nothing is counted and nothing is printed. The count is the
// one piece of process-wide state here; the main thread and the postings' thread count into it.

#include <string_view>

namespace engine::killpoint {

inline constexpr const char* AFTER_STORE_WRITE = "SCRATCH_KILL_AFTER_STORE_WRITE";
inline constexpr const char* AT_FRAME = "SCRATCH_KILL_AT_FRAME";
inline constexpr const char* SIGTERM_AT_FRAME = "SCRATCH_SIGTERM_AT_FRAME";
inline constexpr const char* SIGINT_AT_FRAME = "SCRATCH_SIGINT_AT_FRAME";
inline constexpr const char* NO_DRAWING = "SCRATCH_KILL_TRIAL_NO_DRAWING";

// Called right after something reached the player's stored state: a write statement, a
// transaction's commit, a table's creation, the first-run marker.
void afterStoreWrite(std::string_view what);

// Called by the run loop at the start of every frame.
void atFrame(long frame);

// Whether a kill trial asked the headless run not to draw.
bool drawingSkipped();

} // namespace engine::killpoint
