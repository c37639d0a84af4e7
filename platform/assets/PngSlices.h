#pragma once
// A wide UI picture the asset generator stores as its slices says so in a text chunk right
// after the PNG header: keyword "Slices", text "left L right R width W" (stored pixels). It is
// read with the header, so a picture's whole size is known before it decodes.

#include "platform/render/Texture.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view SLICES_KEYWORD = "Slices";

// The text of the "Slices" chunk among a PNG file's first bytes, or none when the file has
// none there. A chunk whose checksum does not match is taken as text that cannot be read.
std::optional<std::string> slicesText(const unsigned char* file, std::size_t size);

// The chunk's text for `slices`, as the asset generator writes it.
std::string slicesTextOf(const Texture::Slices& slices);

// The geometry the text gives, or none when it is not "left L right R width W".
std::optional<Texture::Slices> parseSlices(std::string_view text);

} // namespace engine
