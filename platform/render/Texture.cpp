/*
 * Keeps a picture's pixels in CPU memory and tracks which part of them an uploader has yet to
 * send. Reads go through pixels(), which runs the source when the buffer is missing; writes go
 * through ownPixels(), which also gives the source up, so releasePixels() can no longer drop
 * painted pixels. Writes widen one pending rectangle, and apply() publishes it and raises the
 * version, which changedSince() compares with the version an uploader holds.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Clamps to 0..255 and rounds by adding a half before truncating: 0.5 gives 127.5 + 0.5, so 128.
std::uint8_t toByte(float v) {
    // Rounds half up; cheaper than lround, and the brush writes hundreds of pixels a frame.
    if (!(v > 0.0f)) {
        return 0; // also NaN
    }
    return v >= 1.0f ? 255 : static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

} // namespace

std::uint64_t Texture::Serial::next() {
    // Counting starts at 1, and the atomic increment keeps serials distinct when textures are made
    // on several threads.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    const std::uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        std::copy(px, px + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The version starts at 1, so an uploader holding 0 is just one behind and receives this
    // rectangle; it must therefore cover the whole picture.
    lastApplied_ = {0, 0, width_, height_};
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    if (width < 0 || height < 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("texture pixel data does not match its size");
    }
    lastApplied_ = {0, 0, width_, height_};
}

Texture::Texture(int width, int height, Source source)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), source_(std::move(source)) {
    lastApplied_ = {0, 0, width_, height_};
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    const std::size_t size =
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    // The size decides whether the pixels are present, so a dropped buffer and a decode of the
    // wrong length are both caught. Zeros put in after a failed decode fit as well, so the source
    // is not tried again until releasePixels() drops them.
    if (pixels_.size() != size) {
        if (source_) {
            pixels_ = source_();
        }
        if (pixels_.size() != size) {
            pixels_.assign(size, 0); // the source failed and said so: show nothing
        }
    }
    return pixels_;
}

std::vector<std::uint8_t>& Texture::ownPixels() {
    // Decoding must come before the source is cleared, or a dropped picture would turn into zeros
    // and lose its contents.
    pixels();
    source_ = nullptr;
    return pixels_;
}

void Texture::releasePixels() {
    // Swapping with an empty vector gives the memory back, which clear() would not do. Without a
    // source the pixels could not be restored, so they stay.
    if (source_) {
        std::vector<std::uint8_t>().swap(pixels_);
    }
}

// Bounds are inclusive, hence the + 1 in the sizes. The result is one box round all pending
// writes: pixels at (2, 3) and (10, 5) give x 2, y 3, width 9, height 3.
void Texture::touch(int x0, int row0, int x1, int row1) {
    if (pending_.empty()) {
        pending_ = {x0, row0, x1 - x0 + 1, row1 - row0 + 1};
        return;
    }
    const int left = std::min(pending_.x, x0);
    const int top = std::min(pending_.y, row0);
    const int right = std::max(pending_.x + pending_.width - 1, x1);
    const int bottom = std::max(pending_.y + pending_.height - 1, row1);
    pending_ = {left, top, right - left + 1, bottom - top + 1};
}

void Texture::apply() {
    // The version rises even when nothing was written; the published rectangle is then empty.
    ++version_;
    lastApplied_ = pending_;
    pending_ = {};
}

Texture::Region Texture::changedSince(std::uint64_t version) const {
    if (version >= version_) {
        return {};
    }
    // Only the last rectangle is kept. With version_ at 5, a holder of 4 gets that rectangle, but
    // a holder of 3 has missed an earlier one and needs the whole picture.
    if (version + 1 == version_) {
        return lastApplied_;
    }
    return {0, 0, width_, height_};
}

void Texture::setPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // y runs upward and stored rows run downward: at height 4, y 0 is row 3.
    const std::size_t row = static_cast<std::size_t>(height_ - 1 - y);
    const std::size_t i =
        (row * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    auto& px = ownPixels();
    px[i] = toByte(color.r);
    px[i + 1] = toByte(color.g);
    px[i + 2] = toByte(color.b);
    px[i + 3] = toByte(color.a);
    touch(x, static_cast<int>(row), x, static_cast<int>(row));
}

void Texture::fillRect(int x0, int y0, int x1, int y1, Color color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    // Leaving before ownPixels() means a fill wholly outside neither decodes the picture nor gives
    // up its source.
    if (x0 > x1 || y0 > y1) {
        return;
    }
    const std::uint8_t px[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    // The higher y gives the upper row: at height 10, y 2..4 covers rows 5..7.
    const int rowTop = height_ - 1 - y1;
    const int rowBottom = height_ - 1 - y0;
    const std::size_t span = static_cast<std::size_t>(x1 - x0 + 1) * 4;
    auto& own = ownPixels();
    for (int row = rowTop; row <= rowBottom; ++row) {
        std::uint8_t* p =
            own.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x0)) *
                             4;
        // Four equal bytes, as in clear black or opaque white, let the whole span be filled with
        // one value.
        if (px[0] == px[1] && px[1] == px[2] && px[2] == px[3]) {
            std::fill(p, p + span, px[0]);
        } else {
            for (std::size_t i = 0; i < span; i += 4) {
                std::copy(px, px + 4, p + i);
            }
        }
    }
    touch(x0, rowTop, x1, rowBottom);
}

Color Texture::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::clear();
    }
    const std::size_t row = static_cast<std::size_t>(height_ - 1 - y);
    const std::size_t i =
        (row * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    const auto& px = pixels();
    return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
}

std::shared_ptr<Texture> Texture::clone() const {
    // A copy made from a dropped picture leaves it dropped: the original is not drawn itself.
    const bool held = holdsPixels();
    // The copy is given pixels and no source, so releasePixels() never drops them. Its version and
    // serial are its own.
    auto copy = std::make_shared<Texture>(width_, height_, pixels());
    if (!held && source_) {
        std::vector<std::uint8_t>().swap(pixels_);
    }
    copy->name = name;
    copy->density = density;
    copy->slices_ = slices_;
    return copy;
}

std::string Texture::slicesFault(const Slices& s) const {
    if (s.left < 0 || s.right < 0) {
        return "an edge of negative width";
    }
    // At least one middle column must remain: with 10 stored columns, edges of 4 and 5 pass, while
    // 5 and 5 are refused.
    if (s.left + s.right >= width_) {
        return "edges of " + std::to_string(s.left) + " and " + std::to_string(s.right) +
               " columns leave no middle in " + std::to_string(width_);
    }
    if (s.width <= s.left + s.right) {
        return "a width of " + std::to_string(s.width) + " leaves no middle between edges of " +
               std::to_string(s.left) + " and " + std::to_string(s.right) + " columns";
    }
    // The generator never stores more than it shows; far wider is not a picture of this game.
    constexpr int LIMIT = 16384;
    if (s.width < width_ || s.width > LIMIT) {
        return "a width of " + std::to_string(s.width) + " for " + std::to_string(width_) +
               " stored columns";
    }
    return {};
}

bool Texture::setSlices(const Slices& slices) {
    if (!slicesFault(slices).empty()) {
        return false;
    }
    slices_ = slices;
    return true;
}

long long Texture::transparentPixels() const {
    long long n = 0;
    const auto& px = pixels();
    for (std::size_t i = 3; i < px.size(); i += 4) {
        n += px[i] == 0 ? 1 : 0;
    }
    return n;
}

} // namespace engine
