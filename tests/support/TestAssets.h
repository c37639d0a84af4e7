#pragma once
// An assets folder of its own for one test: the real sprites, fonts and sounds linked in, the
// real scene files linked into a Scenes folder the test may add its own scene files to.

#include "support/TempDir.h"

#include <filesystem>
#include <string_view>

namespace enginetest {

// The game's own assets folder in the source tree.
std::filesystem::path realAssetsDir();

class TestAssets {
public:
    TestAssets();

    const std::filesystem::path& path() const { return dir_.path(); }
    // Writes a file at a path inside the folder ("Prefabs/Row.json"), never through a link
    // into the real assets.
    void write(std::string_view relative, std::string_view text) const;
    // Writes "Scenes/<name>.json".
    void writeScene(std::string_view name, std::string_view text) const;

private:
    TempDir dir_;
};

} // namespace enginetest
