/*
 * Finds the slice geometry in a PNG's leading bytes and converts it to and from text. slicesText
 * picks the chunk out of the raw bytes, and parseSlices turns its text into numbers. slicesTextOf
 * writes the same form, so its order and single spaces must stay in step with the parser.
 */
#include "platform/assets/PngSlices.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace engine {
namespace {

// Signature and the IHDR chunk: the slices chunk starts where they end.
constexpr std::size_t AFTER_HEADER = 8 + 4 + 4 + 13 + 4;

// Reads "name N" off the front of `text`.
bool field(std::string_view& text, std::string_view name, int& value) {
    // The space after the name is required, so "leftover 3" is not taken for "left".
    if (text.substr(0, name.size()) != name || text.size() <= name.size() ||
        text[name.size()] != ' ') {
        return false;
    }
    // From here a failure leaves `text` partly consumed, so a caller must give up and not try
    // another name.
    text.remove_prefix(name.size() + 1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

} // namespace

std::optional<std::string> slicesText(const unsigned char* file, std::size_t size) {
    // At least 33 bytes of signature and header, then 8 for the next chunk's length and type.
    if (size < AFTER_HEADER + 8) {
        return std::nullopt;
    }
    const unsigned char* chunk = file + AFTER_HEADER;
    const std::uint32_t length = png_get_uint_32(chunk);
    if (std::string_view(reinterpret_cast<const char*>(chunk + 4), 4) != "tEXt") {
        return std::nullopt;
    }
    const std::string_view keyword = SLICES_KEYWORD;
    const std::size_t available = size - AFTER_HEADER - 8;
    if (length < keyword.size() + 1 ||
        std::string_view(reinterpret_cast<const char*>(chunk + 8),
                         std::min<std::size_t>(keyword.size() + 1, available)) !=
            std::string(keyword) + '\0') {
        return std::nullopt; // some other text
    }
    if (length + 4 > available) {
        return std::string(); // cut short: no geometry to trust
    }
    // A chunk's CRC-32 covers its type and data.
    if (crc32(0, chunk + 4, 4 + length) != png_get_uint_32(chunk + 8 + length)) {
        return std::string();
    }
    // The length counts the keyword and its zero byte too: for "left 10 right 12 width 300" it is
    // 33, and 33 - 6 - 1 leaves the 26 characters of text.
    return std::string(reinterpret_cast<const char*>(chunk + 8 + keyword.size() + 1),
                       length - keyword.size() - 1);
}

std::string slicesTextOf(const Texture::Slices& slices) {
    return "left " + std::to_string(slices.left) + " right " + std::to_string(slices.right) +
           " width " + std::to_string(slices.width);
}

std::optional<Texture::Slices> parseSlices(std::string_view text) {
    Texture::Slices s;
    if (!field(text, "left", s.left) || text.substr(0, 1) != " ") {
        return std::nullopt;
    }
    text.remove_prefix(1);
    if (!field(text, "right", s.right) || text.substr(0, 1) != " ") {
        return std::nullopt;
    }
    text.remove_prefix(1);
    // Anything after the last number, even a space, makes the whole text invalid.
    if (!field(text, "width", s.width) || !text.empty()) {
        return std::nullopt;
    }
    return s;
}

} // namespace engine
