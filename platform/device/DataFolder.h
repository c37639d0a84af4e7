#pragma once
// The persistent data folder as the game needs it at start-up: there, a folder, and writable.

#include <filesystem>
#include <string>

namespace engine {

// Creates the folder (and its parents) when missing and proves it takes a file. Throws
// std::runtime_error naming the folder and the reason when it cannot be created or written.
void ensureWritableFolder(const std::filesystem::path& folder);

// The system's per-user folder for an application's data (under ~/.local/share on Linux), or
// "./data" when the system offers none.
std::filesystem::path userDataFolder(const std::string& organisation,
                                     const std::string& application);

} // namespace engine
