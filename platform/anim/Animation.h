#pragma once
// Plays clips on its object: the default clip, or a named one at a playback speed (1 forwards,
// -1 backwards from its end). Advanced in the animation phase of each frame by scaled time.

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Time;
class FrameSystems;

class Animation : public Component {
public:
    SCENE_TYPE_NAME(Animation)
    void onAttached() override {}

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::string defaultClip;
    bool playAutomatically = false;

    // Plays the default clip forwards; false when there is none.
    bool Play();
    // Plays the named clip at `speed`; a negative speed starts at the clip's end.
    bool Play(std::string_view clip, float speed = 1.0f);
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    const std::string& currentClip() const { return current_; }

    void advance(const Time& time);

private:
    void apply(const AnimationClip& clip, float t);
    std::string current_;
    float speed_ = 1.0f;
    float t_ = 0.0f;
    bool playing_ = false;
    bool autoStarted_ = false;
};

// The "Animations" frame system: every active animation advances by the frame's scaled time.
void addAnimationSystems(FrameSystems& systems);

} // namespace engine
