/*
 * Keeps one bit per cover pixel and a running count of the set ones. markRect and merge both set
 * bits, and add only those that were 0 to uncovered_, so the count stays equal to the set bits
 * without a rescan. No method clears a bit.
 */
#include "ticket/CoverMask.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

// Negative sizes become 0, which gives an empty mask where every lookup is outside.
CoverMask::CoverMask(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      bits_(packedSize(width_, height_), 0) {}

std::size_t CoverMask::packedSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 7) / 8;
}

bool CoverMask::isUncovered(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    const std::size_t k = bitIndex(x, y);
    return ((bits_[k / 8] >> (k % 8)) & 1u) != 0;
}

int CoverMask::markRect(int x0, int y0, int x1, int y1) {
    int fresh = 0;
    // Needs x0 <= x1, since a negative width would turn into a huge unsigned span.
    const std::size_t span = static_cast<std::size_t>(x1 - x0 + 1);
    for (int y = y0; y <= y1; ++y) {
        // A row is a run of bits; a brush's row fits one 64-bit window of the packed bytes.
        std::size_t k = bitIndex(x0, y);
        const std::size_t end = k + span;
        while (k < end) {
            const std::size_t byte = k / 8;
            const unsigned first = static_cast<unsigned>(k % 8);
            // Near the end of the mask fewer than 8 bytes remain, so the window shrinks instead of
            // reading past the vector.
            const std::size_t bytes = std::min<std::size_t>(8, bits_.size() - byte);
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < bytes; ++i) {
                word |= static_cast<std::uint64_t>(bits_[byte + i]) << (8 * i);
            }
            // With first = 3 and 30 pixels left in a full window, count is 30 and run covers bits
            // 3 to 32.
            const std::size_t count = std::min<std::size_t>(bytes * 8 - first, end - k);
            // Shifting a 64-bit value by 64 is undefined, so a full window gets its own case.
            const std::uint64_t ones =
                count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
            const std::uint64_t run = ones << first;
            fresh += std::popcount(run & ~word);
            word |= run;
            for (std::size_t i = 0; i < bytes; ++i) {
                bits_[byte + i] = static_cast<std::uint8_t>(word >> (8 * i));
            }
            k += count;
        }
    }
    uncovered_ += fresh;
    return fresh;
}

int CoverMask::merge(std::span<const std::uint8_t> packed) {
    if (packed.size() != bits_.size()) {
        throw std::invalid_argument("uncovered state of " + std::to_string(packed.size()) +
                                    " bytes for a " + std::to_string(width_) + " x " +
                                    std::to_string(height_) + " cover (" +
                                    std::to_string(bits_.size()) + " bytes)");
    }
    const std::size_t usedBits =
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // A 5 x 3 cover uses 15 bits, so the last byte shifted right by 7 must be 0. A stray bit there
    // would inflate the count.
    if (usedBits % 8 != 0 && !packed.empty() && (packed.back() >> (usedBits % 8)) != 0) {
        throw std::invalid_argument("uncovered state marks pixels outside the cover");
    }
    int fresh = 0;
    for (std::size_t i = 0; i < bits_.size(); ++i) {
        // Must come before the OR below, which erases the difference between new and old bits.
        fresh += std::popcount(static_cast<unsigned>(packed[i] & ~bits_[i] & 0xFFu));
        bits_[i] = static_cast<std::uint8_t>(bits_[i] | packed[i]);
    }
    uncovered_ += fresh;
    return fresh;
}
