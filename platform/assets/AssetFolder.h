#pragma once
// Where a run finds the game's assets: next to the binary (an unpacked folder), then in the
// install's share folder beside bin/, then in the source tree the build was made from. So an
// installed game keeps running after its checkout is moved or deleted.

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// The file every assets folder holds; a folder without it is not taken.
inline constexpr const char* ASSETS_PROBE = "Scenes/BuildList.json";

// The folders tried, in order, for a binary in `binaryDir`.
std::vector<std::filesystem::path> assetFolderCandidates(const std::filesystem::path& binaryDir,
                                                         const std::filesystem::path& sourceAssets);

// The first candidate that holds the probe file.
std::optional<std::filesystem::path>
firstAssetFolder(const std::vector<std::filesystem::path>& candidates);

// The folder of the running binary (SDL's base path); empty when SDL cannot tell.
std::filesystem::path binaryFolder();

} // namespace engine
