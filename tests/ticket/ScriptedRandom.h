#pragma once
// A random source for ticket tests: hands out queued numbers and records the bounds it was asked
// for. A number outside the bounds asked for, or one asked past the end of the queue, fails loudly.

#include "platform/core/Random.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class ScriptedRandom final : public engine::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}

    int range(int a, int b) override {
        bounds_.emplace_back(a, b);
        if (next_ >= values_.size()) {
            throw std::logic_error("scripted random ran out after " + std::to_string(next_) +
                                   " numbers; asked for [" + std::to_string(a) + ", " +
                                   std::to_string(b) + ")");
        }
        const int value = values_[next_++];
        if (value < a || value >= b) {
            throw std::logic_error("scripted number " + std::to_string(value) + " lies outside [" +
                                   std::to_string(a) + ", " + std::to_string(b) + ")");
        }
        return value;
    }

    const std::vector<std::pair<int, int>>& bounds() const { return bounds_; }
    std::size_t used() const { return next_; }
    bool exhausted() const { return next_ == values_.size(); }

private:
    std::vector<int> values_;
    std::size_t next_ = 0;
    std::vector<std::pair<int, int>> bounds_;
};
