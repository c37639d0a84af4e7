#pragma once
// Which pixels of a cell's cover have been uncovered, one bit a pixel, and how many: the true
// scratch progress, kept as the brush lands so nothing ever rescans the picture.
//
// Layout of the packed form (what a saved ticket keeps): width x height bits, row-major, rows
// from the cover picture's TOP row down (as Texture::pixels() stores them), bit k of the whole
// mask is bit (k % 8) of byte k / 8, lowest bit first; 1 = uncovered. The last byte's unused
// high bits are 0. The size is (width * height + 7) / 8 bytes; width and height are the cover
// picture's.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CoverMask {
public:
    CoverMask() = default;
    CoverMask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels uncovered so far; each pixel counts once however often it is scratched.
    int uncoveredCount() const { return uncovered_; }
    // x from the left, y from the BOTTOM (texture coordinates); outside is never uncovered.
    bool isUncovered(int x, int y) const;

    // Marks the pixels x0..x1, y0..y1 (inclusive, y from the bottom, already inside the mask)
    // and returns how many of them were still covered.
    int markRect(int x0, int y0, int x1, int y1);

    // The packed form described above.
    const std::vector<std::uint8_t>& bytes() const { return bits_; }
    static std::size_t packedSize(int width, int height);
    // Adds the uncovered pixels of a packed mask of the same size; returns how many were new.
    // Throws std::invalid_argument when the size does not match or an unused bit is set.
    int merge(std::span<const std::uint8_t> packed);

private:
    std::size_t bitIndex(int x, int y) const {
        return static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    int uncovered_ = 0;
    std::vector<std::uint8_t> bits_;
};
