/*
 * Picks the data folder and proves at start-up that it can be used, by creating it if needed and
 * then writing a probe file into it. A folder that fails ends in an exception with its name in the
 * message.
 */
#include "platform/device/DataFolder.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

void ensureWritableFolder(const std::filesystem::path& folder) {
    const std::string named = "The data folder '" + folder.string() + "' ";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        throw std::runtime_error(named + "cannot be created: " + ec.message());
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        throw std::runtime_error(named + "is not a folder");
    }
    // Permission bits do not tell the whole story (root, read-only mounts, immutable
    // folders): a file made and removed again does.
    const std::filesystem::path probe = folder / ".scratch-write-probe";
    // Without O_EXCL a probe left behind by an earlier run is simply reused.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error(named + "cannot be written: " + std::strerror(errno));
    }
    ::close(fd);
    // The result is not looked at: a probe that cannot be removed does not stop the start.
    std::filesystem::remove(probe, ec);
}

std::filesystem::path userDataFolder(const std::string& organisation,
                                     const std::string& application) {
    // SDL allocates this string, so SDL_free must release it; the returned path holds its own
    // copy.
    const std::unique_ptr<char, decltype(&SDL_free)> path(
        SDL_GetPrefPath(organisation.c_str(), application.c_str()), SDL_free);
    return path ? std::filesystem::path(path.get()) : std::filesystem::path("./data");
}

} // namespace engine
