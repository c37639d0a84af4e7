#pragma once

#include "Prng.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen {

using Clip = std::vector<float>;

inline std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE));
}

inline Clip silence(double seconds) {
    return Clip(samplesFor(seconds), 0.0f);
}

// MIDI note number to frequency (69 = A4 = 440 Hz).
inline double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One overtone of a tone: frequency ratio, relative gain and how fast it dies away (1/s).
struct Partial {
    double ratio;
    double gain;
    double decay;
};

// Bell and chime: a bright strike whose upper partials die first.
inline const std::vector<Partial>& bellPartials() {
    static const std::vector<Partial> partials{{1.0, 1.0, 3.0},
                                               {2.0, 0.45, 5.0},
                                               {3.0, 0.22, 7.5},
                                               {4.16, 0.12, 10.0},
                                               {5.43, 0.06, 14.0}};
    return partials;
}

// Soft brass-like tone: a band-limited sawtooth with steady partials.
inline std::vector<Partial> brassPartials(double sustainDecay) {
    std::vector<Partial> partials;
    for (int n = 1; n <= 9; ++n) {
        partials.push_back({static_cast<double>(n), 1.0 / n * (n > 4 ? 0.6 : 1.0), sustainDecay});
    }
    return partials;
}

struct ToneShape {
    double attack = 0.004;     // seconds to full level
    double release = 0.05;     // fade at the end of the duration
    double vibratoHz = 0.0;    // pitch wobble
    double vibratoDepth = 0.0; // as a ratio of the frequency
    double glide = 1.0;        // frequency ratio reached at the end of the note
};

// Adds one note with the given partials into the clip.
inline void addTone(Clip& clip, double start, double duration, double hz, double amplitude,
                    const std::vector<Partial>& partials, const ToneShape& shape = {}) {
    const std::size_t first = samplesFor(start);
    const std::size_t count = samplesFor(duration);
    if (clip.size() < first + count) {
        clip.resize(first + count, 0.0f);
    }
    std::vector<double> phase(partials.size(), 0.0);
    constexpr double TAU = 2.0 * std::numbers::pi;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double progress = static_cast<double>(i) / static_cast<double>(count);
        double env = std::min(1.0, t / shape.attack);
        const double remaining = duration - t;
        if (remaining < shape.release) {
            env *= std::max(0.0, remaining / shape.release);
        }
        const double vibrato = 1.0 + shape.vibratoDepth * std::sin(TAU * shape.vibratoHz * t);
        const double freq = hz * std::pow(shape.glide, progress) * vibrato;
        double value = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            const double f = freq * partials[k].ratio;
            if (f >= SAMPLE_RATE * 0.45) {
                continue;
            }
            phase[k] += TAU * f / SAMPLE_RATE;
            value += partials[k].gain * std::exp(-partials[k].decay * t) * std::sin(phase[k]);
        }
        clip[first + i] += static_cast<float>(amplitude * env * value);
    }
}

// RBJ biquad filter, enough for shaping noise.
class Biquad {
public:
    static Biquad bandPass(double hz, double q) {
        const auto [w, alpha] = prepare(hz, q);
        return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w), 1.0 - alpha);
    }
    static Biquad highPass(double hz, double q) {
        const auto [w, alpha] = prepare(hz, q);
        const double c = std::cos(w);
        return Biquad((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c,
                      1.0 - alpha);
    }
    static Biquad lowPass(double hz, double q) {
        const auto [w, alpha] = prepare(hz, q);
        const double c = std::cos(w);
        return Biquad((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c,
                      1.0 - alpha);
    }

    float process(float in) {
        const double x = in;
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

    void run(Clip& clip) {
        for (float& s : clip) {
            s = process(s);
        }
    }

private:
    struct Prepared {
        double w;
        double alpha;
    };
    static Prepared prepare(double hz, double q) {
        const double w = 2.0 * std::numbers::pi * hz / SAMPLE_RATE;
        return {w, std::sin(w) / (2.0 * q)};
    }
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

inline Clip whiteNoise(double seconds, Prng& rng) {
    Clip clip(samplesFor(seconds));
    for (float& s : clip) {
        s = rng.between(-1.0f, 1.0f);
    }
    return clip;
}

// A few decaying copies, a cheap room that makes chimes ring.
inline void addEcho(Clip& clip, double delaySeconds, float feedback, int repeats) {
    const std::size_t delay = samplesFor(delaySeconds);
    clip.resize(clip.size() + delay * static_cast<std::size_t>(repeats), 0.0f);
    for (std::size_t i = delay; i < clip.size(); ++i) {
        clip[i] += clip[i - delay] * feedback;
    }
}

// Short fades so a clip starts and ends at silence (no clicks, safe to loop).
inline void fadeEdges(Clip& clip, double inSeconds, double outSeconds) {
    const std::size_t in = std::min(samplesFor(inSeconds), clip.size());
    const std::size_t out = std::min(samplesFor(outSeconds), clip.size());
    for (std::size_t i = 0; i < in; ++i) {
        clip[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        clip[clip.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

inline void normalize(Clip& clip, float peak) {
    float highest = 0.0f;
    for (const float s : clip) {
        highest = std::max(highest, std::fabs(s));
    }
    if (highest > 0.0f) {
        for (float& s : clip) {
            s *= peak / highest;
        }
    }
}

} // namespace assetgen
