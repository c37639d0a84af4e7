#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

std::uint8_t toByte(float v) {
    // Rounds half up; cheaper than lround, and the brush writes hundreds of pixels a frame.
    if (!(v > 0.0f)) {
        return 0; // also NaN
    }
    return v >= 1.0f ? 255 : static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

} // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    const std::uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        std::copy(px, px + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    if (width < 0 || height < 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("texture pixel data does not match its size");
    }
}

void Texture::setPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const std::size_t row = static_cast<std::size_t>(height_ - 1 - y);
    const std::size_t i =
        (row * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[i] = toByte(color.r);
    pixels_[i + 1] = toByte(color.g);
    pixels_[i + 2] = toByte(color.b);
    pixels_[i + 3] = toByte(color.a);
}

Color Texture::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::clear();
    }
    const std::size_t row = static_cast<std::size_t>(height_ - 1 - y);
    const std::size_t i =
        (row * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
            pixels_[i + 3] / 255.0f};
}

std::shared_ptr<Texture> Texture::clone() const {
    auto copy = std::make_shared<Texture>(width_, height_, pixels_);
    copy->name = name;
    return copy;
}

long long Texture::transparentPixels() const {
    long long n = 0;
    for (std::size_t i = 3; i < pixels_.size(); i += 4) {
        n += pixels_[i] == 0 ? 1 : 0;
    }
    return n;
}

} // namespace engine
