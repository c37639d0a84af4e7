/*
 * Builds the ordered list of places where assets may lie and picks the first that holds the probe
 * file.
 */
#include "platform/assets/AssetFolder.h"

#include <SDL.h>

#include <memory>
#include <system_error>

#ifndef SCRATCH_INSTALL_ASSETS
// Relative to the binary's folder; a build may define its own value.
#define SCRATCH_INSTALL_ASSETS "../share/scratchgame/assets"
#endif

namespace engine {

std::vector<std::filesystem::path>
assetFolderCandidates(const std::filesystem::path& binaryDir,
                      const std::filesystem::path& sourceAssets) {
    std::vector<std::filesystem::path> out;
    if (!binaryDir.empty()) {
        out.push_back(binaryDir / "assets");
        // Normalising only edits the text and does not touch the disk: "/opt/game/bin" gives
        // "/opt/game/share/scratchgame/assets".
        out.push_back((binaryDir / SCRATCH_INSTALL_ASSETS).lexically_normal());
    }
    if (!sourceAssets.empty()) {
        out.push_back(sourceAssets);
    }
    return out;
}

std::optional<std::filesystem::path>
firstAssetFolder(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& folder : candidates) {
        std::error_code ec;
        // With the error_code overload a folder that is missing or cannot be read counts as a miss
        // instead of throwing, and the search goes on.
        if (std::filesystem::is_regular_file(folder / ASSETS_PROBE, ec)) {
            return folder;
        }
    }
    return std::nullopt;
}

std::filesystem::path binaryFolder() {
    // SDL hands over ownership of the string, so it must be released with SDL_free once the path
    // has copied it.
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    return base ? std::filesystem::path(base.get()) : std::filesystem::path();
}

} // namespace engine
