#pragma once
// A PNG read back for pixel checks: a screenshot the engine or the binary wrote.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace enginetest {

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
        return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

// Every channel within `tolerance` (smoothing and rounding move colours by a step or two).
bool near(const Rgba& a, const Rgba& b, int tolerance = 3);

class PngImage {
public:
    // None when the file is missing or not a picture.
    static std::optional<PngImage> load(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the TOP, as image viewers count.
    Rgba at(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

} // namespace enginetest
