#pragma once
// One game at a time per data folder. Two copies on one store would each post balances from
// their own memory and lose each other's points, so a run holds an advisory lock on a file in
// the data folder from start to end; the system drops it when the process ends, however it ends.
// In the browser the page's own tab lock does this job, and this lock takes nothing.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// Another run of the game holds the data folder.
class DataFolderInUse : public std::runtime_error {
public:
    explicit DataFolderInUse(const std::string& message) : std::runtime_error(message) {}
};

class GameLock {
public:
    // The lock file in the data folder; its content means nothing.
    static constexpr const char* LOCK_FILE = "scratch.lock";

    // Takes the lock on folder/LOCK_FILE without waiting. Throws DataFolderInUse when another
    // run holds it, std::runtime_error naming the file when it cannot be made or locked.
    explicit GameLock(const std::filesystem::path& folder);
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace engine
