#pragma once
// A sound loaded from a WAV file: its length (known with or without a device) and the file the
// mixer loads it from at its first play.

#include <filesystem>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds, std::filesystem::path file)
        : name_(std::move(name)), length_(lengthSeconds), file_(std::move(file)) {}
    const std::string& name() const { return name_; }
    double length() const { return length_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::string name_;
    double length_;
    std::filesystem::path file_;
};

} // namespace engine
