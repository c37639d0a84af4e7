#pragma once
// A system call's failure (errno) in the words the game shows: a full disk is said to be full.

#include <string>

namespace engine {

// "the disk is full" for ENOSPC and EDQUOT, the system's own text for anything else.
std::string systemErrorReason(int error);

} // namespace engine
