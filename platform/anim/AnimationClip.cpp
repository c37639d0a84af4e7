/*
 * Samples a curve at a given time, holding the first and last values outside the keys and blending
 * linearly between them.
 */
#include "platform/anim/AnimationClip.h"

namespace engine {

std::vector<float> AnimationCurve::sample(float t) const {
    if (keys.empty()) {
        return {};
    }
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& b = keys[i];
        // The first key at or after t closes the interval, which relies on the keys being sorted
        // by time. With 10 at time 1 and 20 at time 3, t = 1.5 gives f = 0.25 and a value of 12.5.
        if (t <= b.time) {
            const AnimationKey& a = keys[i - 1];
            const float span = b.time - a.time;
            const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            std::vector<float> v(a.value.size());
            // The result has as many values as the earlier key; those the later key lacks stay 0.
            for (std::size_t k = 0; k < v.size() && k < b.value.size(); ++k) {
                v[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
            }
            return v;
        }
    }
    // With a NaN time no comparison above holds, and the last value is returned.
    return keys.back().value;
}

} // namespace engine
