#pragma once
// A copy of the game's assets made of links to the real files, so a test can remove or replace
// single files (a broken template, a missing picture) without copying megabytes.

#include <filesystem>

namespace enginetest {

// Mirrors SCRATCH_SOURCE_DIR/assets under `copy`: real folders, one link per file. Replace a
// file by removing its link and writing a new one.
inline std::filesystem::path linkedAssets(const std::filesystem::path& copy) {
    const std::filesystem::path source = std::filesystem::path(SCRATCH_SOURCE_DIR) / "assets";
    std::filesystem::create_directories(copy);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        const auto target = copy / std::filesystem::relative(entry.path(), source);
        if (entry.is_directory()) {
            std::filesystem::create_directories(target);
        } else {
            std::filesystem::create_symlink(entry.path(), target);
        }
    }
    return copy;
}

} // namespace enginetest
