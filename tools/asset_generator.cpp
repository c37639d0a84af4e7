// Rebuilds every picture and sound of the game from code, so the assets can be regenerated
// byte for byte: asset_generator [OUTPUT_DIR] (default: the source tree's assets/).

#include "tools/assetgen/Generate.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    const std::filesystem::path assets = SCRATCH_ASSETS_DIR;
    const std::filesystem::path outDir = argc > 1 ? std::filesystem::path(argv[1]) : assets;
    try {
        const auto written = assetgen::generateAll(outDir, assets / "Fonts");
        for (const auto& file : written) {
            std::cout << (outDir / file).string() << '\n';
        }
        std::cout << written.size() << " files written\n";
    } catch (const std::exception& e) {
        std::cerr << "asset_generator: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
