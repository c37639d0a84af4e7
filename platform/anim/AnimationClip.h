#pragma once
// An animation clip as data: curves of key values over time for properties of an object or of
// a descendant named by path. Values between keys are interpolated linearly.

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty { Position, Scale, Rotation, Color, Alpha };

struct AnimationKey {
    float time = 0.0f;
    std::vector<float> value; // 2 for position/scale, 1 for rotation/alpha, 4 for color
};

struct AnimationCurve {
    std::string path; // "" = the animated object itself
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<AnimationKey> keys; // by time

    std::vector<float> sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
};

} // namespace engine
