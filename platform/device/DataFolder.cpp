#include "platform/device/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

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
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error(named + "cannot be written: " + std::strerror(errno));
    }
    ::close(fd);
    std::filesystem::remove(probe, ec);
}

} // namespace engine
