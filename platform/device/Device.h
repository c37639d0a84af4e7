#pragma once
// The device as the game sees it: screen size, the persistent data folder with its few file
// operations, the local clock and a request to quit.

#include "platform/device/Clock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Time;

class Device {
public:
    Device(std::filesystem::path dataFolder, int screenWidth, int screenHeight);

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Folder path without a trailing separator, as the game joins "/name" onto it.
    const std::string& persistentDataPath() const { return dataPath_; }

    static bool fileExists(const std::string& path);
    // Replaces the file's whole content: written as a new file in the same folder, then renamed
    // over the path, so a link in its place is replaced rather than followed. Throws
    // std::runtime_error naming the path on failure.
    static void writeAllText(const std::string& path, std::string_view text);
    static std::optional<std::string> readAllText(const std::string& path);

    Clock& clock() { return clock_; }
    LocalDateTime now() const { return clock_.now(); }
    void setClock(Clock clock) { clock_ = clock; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The engine moves the clock on once per frame.
    void tick(const Time& time);

private:
    int screenWidth_;
    int screenHeight_;
    std::string dataPath_;
    Clock clock_;
    bool quitRequested_ = false;
};

} // namespace engine
