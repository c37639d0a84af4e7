/*
 * Lists the fallback fonts present on this machine: the game's own folder first, then the fixed
 * system paths in their table's order.
 */
#include "platform/assets/FallbackFonts.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

// Emoji and symbols first: the CJK fonts have a few symbols of their own, drawn smaller.
const char* const SYSTEM_FONTS[] = {
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

} // namespace

std::vector<std::filesystem::path> fallbackFontFiles(const std::filesystem::path& assetsRoot) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    const std::filesystem::path own = assetsRoot / "Fonts" / "Fallback";
    // With an error code passed, a missing folder doesn't throw: the loop simply has no entries
    // and the system fonts still follow.
    for (const auto& entry : std::filesystem::directory_iterator(own, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(error) && (extension == ".ttf" || extension == ".otf")) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting keeps the choice of font the same from run to
    // run. It comes before the system fonts are added, which must keep their own order.
    std::sort(files.begin(), files.end());
    for (const char* file : SYSTEM_FONTS) {
        if (std::filesystem::is_regular_file(file, error)) {
            files.emplace_back(file);
        }
    }
    return files;
}

} // namespace engine
