#pragma once
// A picture held as CPU pixels (RGBA, 8 bits a channel, row 0 at the top) that the renderer
// uploads to the GPU. Pixel writes collect in memory; apply() publishes them all in one upload.

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, Color fill = Color::clear());
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the BOTTOM (as sprite texture coordinates run); outside is ignored.
    void setPixel(int x, int y, Color color);
    Color getPixel(int x, int y) const;
    // Makes every write since the last apply visible from the next frame on.
    void apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    // Rows top to bottom, RGBA bytes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // A writable copy of its own, for a sprite that one object paints on.
    std::shared_ptr<Texture> clone() const;
    // Count of pixels whose alpha is 0.
    long long transparentPixels() const;

    std::string name;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

} // namespace engine
