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

// Decodes a picture known to be `width` x `height` into `rows` (rows `pitch` bytes apart, bytes
// B, G, R, A: a little-endian ARGB8888 texture's own order), so a texture's memory can be
// written with no decoded copy beside it. Gives why not, or "" when done; a file of another
// size than the one expected is refused before a byte is written. Safe on any thread.
std::string decodePngInto(const std::filesystem::path& file, int width, int height,
                          std::uint8_t* rows, int pitch);

} // namespace engine
