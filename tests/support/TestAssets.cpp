#include "support/TestAssets.h"

#include <iterator>
#include <string>

namespace enginetest {

std::filesystem::path realAssetsDir() {
    return std::filesystem::path(SCRATCH_SOURCE_DIR) / "assets";
}

TestAssets::TestAssets() {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(realAssetsDir())) {
        const auto name = entry.path().filename();
        if (name == "Scenes") {
            continue;
        }
        fs::create_symlink(entry.path(), path() / name);
    }
    // Scene files one by one, so a test's own scenes sit beside the real ones.
    fs::create_directory(path() / "Scenes");
    for (const auto& entry : fs::directory_iterator(realAssetsDir() / "Scenes")) {
        fs::create_symlink(entry.path(), path() / "Scenes" / entry.path().filename());
    }
}

void TestAssets::write(std::string_view relative, std::string_view text) const {
    namespace fs = std::filesystem;
    // A linked folder on the way becomes a real one holding links, so the write stays here.
    fs::path at = path();
    const fs::path rel{std::string(relative)};
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        at /= *it;
        if (!fs::is_symlink(at)) {
            continue;
        }
        const fs::path target = fs::read_symlink(at);
        fs::remove(at);
        if (std::next(it) != rel.end() && fs::is_directory(target)) {
            fs::create_directory(at);
            for (const auto& entry : fs::directory_iterator(target)) {
                fs::create_symlink(entry.path(), at / entry.path().filename());
            }
        }
    }
    dir_.write(relative, text);
}

void TestAssets::writeScene(std::string_view name, std::string_view text) const {
    write("Scenes/" + std::string(name) + ".json", text);
}

} // namespace enginetest
