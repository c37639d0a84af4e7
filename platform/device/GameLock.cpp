#include "platform/device/GameLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

namespace engine {

GameLock::GameLock(const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
    (void)folder; // one tab at a time is the page's own lock
#else
    const std::filesystem::path file = folder / LOCK_FILE;
    // No following of a link planted in its place, and not handed on to children.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw std::runtime_error("The lock file '" + file.string() +
                                 "' cannot be made: " + std::strerror(errno));
    }
    int locked = 0;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            throw DataFolderInUse("The game is already running with the data folder '" +
                                  folder.string() +
                                  "'. Only one game at a time can use it: close the other "
                                  "one first.");
        }
        throw std::runtime_error("The lock file '" + file.string() +
                                 "' cannot be locked: " + std::strerror(error));
    }
#endif
}

GameLock::~GameLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the last descriptor releases the lock
    }
}

} // namespace engine
