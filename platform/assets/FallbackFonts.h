#pragma once
// Where the fonts come from that draw what the game's own font (DejaVu Sans) lacks: emoji such
// as 🎉 and the family, and CJK names. A game's "Fonts/Fallback" folder comes first (a build
// may ship its own there), then the fonts Debian installs with scripts/deps.sh:
//   fonts-symbola         Symbola, outline emoji and symbols (about 3 MB installed)
//   fonts-droid-fallback  Droid Sans Fallback, CJK (about 7 MB installed)
// and, where they happen to be installed, Noto's outline fonts for the same. Colour emoji fonts
// (fonts-noto-color-emoji) are left out: they are bitmaps at one size that SDL_ttf does not
// scale to a label's.

#include <filesystem>
#include <vector>

namespace engine {

// The fallback font files that exist, in the order they are tried.
std::vector<std::filesystem::path> fallbackFontFiles(const std::filesystem::path& assetsRoot);

} // namespace engine
