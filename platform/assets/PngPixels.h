#pragma once
// A PNG file decoded straight into RGBA bytes (rows top to bottom, 8 bits a channel), with no
// decoder's picture in between: a 540 x 960 background costs its 2 MiB once, not twice.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // empty when the file cannot be decoded
    std::string error;              // why, when it cannot
};

// Safe to call from any thread: it touches nothing but the file.
PngPixels decodePng(const std::filesystem::path& file);

} // namespace engine
