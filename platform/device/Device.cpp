/*
 * Keeps the data folder's path, reads and writes whole files, and passes the engine's time on to
 * the clock.
 */
#include "platform/device/Device.h"

#include "platform/core/Time.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace engine {

Device::Device(std::filesystem::path dataFolder, int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows when a file is written.
    if (!dataFolder.empty()) {
        std::filesystem::create_directories(dataFolder, ec);
    }
    std::string p = dataFolder.string();
    // "/data//" becomes "/data", while the root "/" stays.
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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("Cannot write file '" + path + "'");
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Buffered bytes may reach the file only on closing, so a full disk can first show in the test
    // after this.
    out.close();
    if (!out) {
        throw std::runtime_error("Cannot write file '" + path + "'");
    }
}

std::optional<std::string> Device::readAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt: the failbit that the empty insertion sets
    // on s does not affect str().
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Device::tick(const Time& time) {
    clock_.setElapsed(time.unscaledTime);
}

} // namespace engine
