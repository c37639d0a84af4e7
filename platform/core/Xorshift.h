#pragma once

#include <cstdint>

namespace engine {

// Marsaglia's 32-bit xorshift: a small fixed sequence for looks (flakes, confetti, generated
// art) that must leave the game's own generator, and so the draw, alone.
class Xorshift32 {
public:
    explicit Xorshift32(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_;
};

} // namespace engine
