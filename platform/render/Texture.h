#pragma once
// A picture held as CPU pixels (RGBA, 8 bits a channel, row 0 at the top) that the renderer
// uploads to the GPU. Pixel writes collect in memory; apply() publishes them all in one upload,
// and the renderer sends only the rectangle they touched.
//
// A picture loaded from a file can be decoded again, so it keeps no CPU copy it does not need:
// it decodes on first use, and the renderer drops the copy once uploaded. Painting on it (or a
// clone of it) makes the pixels its own, kept for good.

#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Decodes a picture's file into `rows` on the decoding threads: rows `pitch` bytes apart, bytes
// B, G, R, A; then runs `then` there, when the rows are written. The future gives why it could
// not, or "" when it could.
using DecodeInto = std::function<std::future<std::string>(std::uint8_t* rows, int pitch,
                                                          std::function<void()> then)>;

class Texture {
public:
    Texture(int width, int height, Color fill = Color::clear());
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    // Decodes the pixels again, or gives none when it cannot (the picture then reads clear).
    using Source = std::function<std::vector<std::uint8_t>()>;
    // Known size, pixels decoded by `source` on first use.
    Texture(int width, int height, Source source);

    // Stored pixels (a sliced picture stores fewer columns than it shows: see fullWidth()).
    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the BOTTOM (as sprite texture coordinates run); outside is ignored.
    void setPixel(int x, int y, Color color);
    Color getPixel(int x, int y) const;
    // Writes `color` into x0..x1, y0..y1 (inclusive, y from the bottom); the part outside the
    // texture is ignored. Row by row, for brushes.
    void fillRect(int x0, int y0, int x1, int y1, Color color);
    // Makes every write since the last apply visible from the next frame on.
    void apply();
    std::uint64_t version() const { return version_; }
    // A number no other texture of this run has (a copy gets its own): with the version it
    // names the pixels, where an address can be reused by the next texture made.
    std::uint64_t serial() const { return serial_.value; }

    // A block of stored pixels: x from the left, y counting stored rows from the TOP.
    struct Region {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };
    // What an uploader holding `version` must send to be current: the rectangle the last apply()
    // published when `version` is the one just before it, the whole picture when it is older,
    // nothing when it is current.
    Region changedSince(std::uint64_t version) const;
    // Rows top to bottom, RGBA bytes; decodes a dropped copy again.
    const std::vector<std::uint8_t>& pixels() const;
    // Whether the CPU copy is in memory now.
    bool holdsPixels() const { return !pixels_.empty() || width_ == 0 || height_ == 0; }
    // Drops the CPU copy of a picture that can be decoded again and was never painted on.
    void releasePixels();
    // A writable copy of its own, for a sprite that one object paints on.
    std::shared_ptr<Texture> clone() const;
    // Count of pixels whose alpha is 0.
    long long transparentPixels() const;

    std::string name;
    // A picture stored as its left edge, a middle of identical columns and its right edge,
    // drawn with the middle stretched (or repeated) between the edges at their size: a wide
    // panel or button held at a fraction of its pixels. Counts are stored pixels.
    struct Slices {
        int left = 0;  // columns of the left edge
        int right = 0; // columns of the right edge
        int width = 0; // the whole picture's width
    };
    // Why `slices` cannot describe this picture, or empty when they can.
    std::string slicesFault(const Slices& slices) const;
    // Takes `slices` when they fit the stored pixels; false (and nothing changes) when not.
    bool setSlices(const Slices& slices);
    const std::optional<Slices>& slices() const { return slices_; }
    // The whole picture's width in pixels: the stored width unless it is sliced.
    int fullWidth() const { return slices_ ? slices_->width : width_; }
    // Pixels per screen unit: 2 for a picture made for a 2x screen (text rasterised at a HiDPI
    // output's scale, a "@2x" file). Layout uses the size in screen units, never the pixels.
    float density = 1.0f;
    Vec2 screenSize() const {
        return {static_cast<float>(fullWidth()) / density, static_cast<float>(height_) / density};
    }

private:
    std::vector<std::uint8_t>& ownPixels(); // decoded and no longer droppable: for writes

    int width_;
    int height_;
    std::optional<Slices> slices_;
    mutable std::vector<std::uint8_t> pixels_;
    Source source_; // empty once the pixels are the texture's own
    void touch(int x0, int row0, int x1, int row1);

    struct Serial {
        static std::uint64_t next();
        Serial() : value(next()) {}
        Serial(const Serial&) : value(next()) {}
        Serial& operator=(const Serial&) {
            value = next();
            return *this;
        }
        ~Serial() = default;
        std::uint64_t value;
    };
    Serial serial_;
    std::uint64_t version_ = 1;
    Region pending_;     // written since the last apply
    Region lastApplied_; // what the last apply published (version_ - 1 to version_)
};

} // namespace engine
