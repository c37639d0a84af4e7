#pragma once
// The persistent data folder as the game needs it at start-up: there, a folder, and writable.

#include <filesystem>

namespace engine {

// Creates the folder (and its parents) when missing and proves it takes a file. Throws
// std::runtime_error naming the folder and the reason when it cannot be created or written.
void ensureWritableFolder(const std::filesystem::path& folder);

} // namespace engine
