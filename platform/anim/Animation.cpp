/*
 * Moves a playhead along the current clip each frame and writes the sampled values into the
 * animated objects. The frame system calls advance() on each animation in the scene; advance()
 * moves the time, then apply() spreads the curves over the object and its descendants. Play() sets
 * the clip name, speed and start time that later advances work from. The clip is kept by name and
 * looked up again each frame, so the map can change while it plays.
 */
#include "platform/anim/Animation.h"

#include "platform/core/ErrorGuard.h"
#include "platform/core/FrameSystems.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tinted.h"

#include <cmath>

namespace engine {

bool Animation::Play() {
    if (defaultClip.empty()) {
        Log::error("Animation on \"" + gameObject().name() + "\" has no default clip");
        return false;
    }
    return Play(defaultClip, 1.0f);
}

bool Animation::Play(std::string_view clip, float speed) {
    const auto it = clips.find(clip);
    if (it == clips.end()) {
        Log::error("Animation on \"" + gameObject().name() + "\" has no clip '" +
                   std::string(clip) + "'");
        return false;
    }
    current_ = it->first;
    speed_ = speed;
    // Playing backwards begins at the end: at speed -1 a clip of length 2 starts at 2 and runs
    // down to 0.
    t_ = speed < 0.0f ? it->second->length : 0.0f;
    playing_ = true;
    // The starting pose is written at once, so the object doesn't keep its old look until the next
    // advance.
    apply(*it->second, t_);
    return true;
}

void Animation::advance(const Time& time) {
    // The flag is set before Play(), so a missing default clip is logged once and not on every
    // frame.
    if (playAutomatically && !autoStarted_) {
        autoStarted_ = true;
        Play();
    }
    if (!playing_) {
        return;
    }
    const auto it = clips.find(current_);
    // The clip may have been taken out of the map since Play(); playback then just ends.
    if (it == clips.end()) {
        playing_ = false;
        return;
    }
    const AnimationClip& clip = *it->second;
    t_ += time.deltaTime * speed_;
    // A looping clip of length zero takes the other branch and stops, since fmod by zero gives
    // NaN.
    if (clip.loop && clip.length > 0.0f) {
        t_ = std::fmod(t_, clip.length);
        // fmod keeps the sign of its first argument, so backwards play needs lifting: with length
        // 2, a time of -0.5 stays -0.5 and becomes 1.5 here.
        if (t_ < 0.0f) {
            t_ += clip.length;
        }
    } else if (t_ >= clip.length || t_ <= 0.0f) {
        // The time is clamped to the end it passed and applied once more below, so the object
        // rests exactly on the final pose.
        t_ = t_ >= clip.length ? clip.length : 0.0f;
        playing_ = false;
    }
    apply(clip, t_);
}

void Animation::apply(const AnimationClip& clip, float t) {
    for (const AnimationCurve& curve : clip.curves) {
        SceneObject* target =
            curve.path.empty() ? &gameObject() : gameObject().findChild(curve.path);
        // A curve whose object isn't found is skipped, and the clip's other curves still play.
        if (target == nullptr) {
            continue;
        }
        // A sample with too few values for its property changes nothing, hence the size checks in
        // each case.
        const std::vector<float> v = curve.sample(t);
        Transform& tr = target->transform();
        switch (curve.property) {
        case AnimatedProperty::Position:
            if (v.size() >= 2) {
                // UI objects move by their anchored position, others by their local position.
                if (RectTransform* rect = target->rectTransform()) {
                    rect->anchoredPosition = {v[0], v[1]};
                } else {
                    tr.localPosition.x = v[0];
                    tr.localPosition.y = v[1];
                }
            }
            break;
        case AnimatedProperty::Scale:
            if (v.size() >= 2) {
                tr.localScale.x = v[0];
                tr.localScale.y = v[1];
            }
            break;
        case AnimatedProperty::Rotation:
            if (!v.empty()) {
                tr.localRotationZ = v[0];
            }
            break;
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha: {
            // An alpha curve changes only the opacity and keeps the component's own red, green and
            // blue.
            auto setColor = [&](Color& c) {
                if (curve.property == AnimatedProperty::Alpha && !v.empty()) {
                    c.a = v[0];
                } else if (v.size() >= 4) {
                    c = {v[0], v[1], v[2], v[3]};
                }
            };
            for (void* tinted : target->componentsOf<Tinted>()) {
                setColor(static_cast<Tinted*>(tinted)->tint());
            }
            break;
        }
        }
    }
}

void addAnimationSystems(FrameSystems& systems) {
    systems.add("Animations", [](Scene& scene, const Time& time) {
        for (Animation* a : scene.findComponents<Animation>()) {
            guardedCall("Animation on \"" + a->gameObject().name() + "\"",
                        [a, &time] { a->advance(time); });
        }
    });
}

} // namespace engine
