/*
 * Gives the game its screen size, data folder path, clock and whole-file reads and writes. The
 * constructor prepares the folder and its path once; the file functions are static and work on
 * whatever path they get. Each finished write is reported to storeSync, and tick feeds the
 * engine's unscaled time to the clock behind now().
 */
#include "platform/device/Device.h"

#include "platform/device/StoreSync.h"

#include "platform/core/Time.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace engine {

Device::Device(std::filesystem::path dataFolder, int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {
    std::error_code ec;
    if (!dataFolder.empty()) {
        std::filesystem::create_directories(dataFolder, ec);
    }
    std::string p = dataFolder.string();
    // "/data//" becomes "/data", while a lone "/" keeps its slash because it is the root.
    while (p.size() > 1 && p.back() == '/') {
        p.pop_back();
    }
    dataPath_ = p;
}

bool Device::fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void Device::writeAllText(const std::string& path, std::string_view text) {
    // A new file beside the old one, then renamed over it: a link planted at `path` is
    // replaced, never followed, and a cut-off write never leaves half a file behind.
    const std::filesystem::path target(path);
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp fills in the X's in this very string, which the rename and the clean-up use
    // afterwards.
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        throw std::runtime_error("Cannot write file '" + path + "': " + std::strerror(errno));
    }
    std::size_t written = 0;
    int error = 0;
    // write may take only part of the text or be interrupted by a signal, so the loop goes on from
    // what was accepted.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The content is flushed before the rename, so the new name should not reach the disk ahead of
    // its data.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("Cannot write file '" + path + "': " + std::strerror(error));
    }
    storeSync().committed(false);
}

std::optional<std::string> Device::readAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Device::tick(const Time& time) {
    clock_.setElapsed(time.unscaledTime);
}

} // namespace engine
