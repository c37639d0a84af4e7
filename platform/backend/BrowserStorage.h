#pragma once
// The browser's data folder: emscripten's in-memory file system, copied to IndexedDB. The page
// loads it from IndexedDB before the game starts (web/shell.js); the run loop copies it back
// after commits, one copy at a time, and hears when each has landed (StoreSync.h).

#include <string>

namespace engine::browser {

// The folder the page mounted IndexedDB at.
inline constexpr const char* DATA_FOLDER = "/data";

// Why the page could not load the data folder from IndexedDB (private mode, storage turned
// off, quota); empty when it did.
std::string storageProblem();

// Starts a copy of the data folder to IndexedDB when the store sync wants one.
void copyDataFolderIfWanted();

} // namespace engine::browser
