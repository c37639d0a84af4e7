/*
 * Colour arithmetic on float channels for the drawing code. Packed hex values, or hue, saturation
 * and value, become straight RGBA, which the other helpers blend, shade or give a new alpha. Each
 * helper returns a new colour and leaves its argument as it was.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace assetgen {

// Straight (not premultiplied) colour, every channel 0..1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

inline float smoothstep(float edge0, float edge1, float x) {
    // The edges must differ, since their gap is the divisor; with edge0 above edge1 the curve
    // falls as x grows.
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

inline Rgba hex(unsigned value, float alpha = 1.0f) {
    // Red sits in the high byte: 0xFFC53A gives 255, 197 and 58, each over 255.
    return {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
            static_cast<float>((value >> 8) & 0xFF) / 255.0f,
            static_cast<float>(value & 0xFF) / 255.0f, alpha};
}

inline Rgba withAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

inline Rgba mix(Rgba from, Rgba to, float t) {
    // t is not clamped, so a value outside 0..1 runs past the end colours.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Multiplies the colour channels, keeping alpha; k > 1 brightens (clamped).
inline Rgba shade(Rgba c, float k) {
    return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a};
}

inline Rgba lighten(Rgba c, float t) {
    // White borrows c's alpha, so mixing leaves the alpha unchanged.
    return mix(c, Rgba{1, 1, 1, c.a}, t);
}
inline Rgba darken(Rgba c, float t) {
    return mix(c, Rgba{0, 0, 0, c.a}, t);
}

// Hue in degrees, saturation and value 0..1.
inline Rgba hsv(float hueDegrees, float s, float v, float alpha = 1.0f) {
    float h = std::fmod(hueDegrees, 360.0f);
    if (h < 0.0f) {
        h += 360.0f;
    }
    const float c = v * s;
    const float hp = h / 60.0f;
    // The middle channel, rising and falling between sectors: hue 90 gives hp 1.5 and x = c / 2.
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    if (hp < 1.0f) {
        r = c, g = x;
    } else if (hp < 2.0f) {
        r = x, g = c;
    } else if (hp < 3.0f) {
        g = c, b = x;
    } else if (hp < 4.0f) {
        g = x, b = c;
    } else if (hp < 5.0f) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    // Lifts all three channels so the largest equals v.
    const float m = v - c;
    return {r + m, g + m, b + m, alpha};
}

} // namespace assetgen
