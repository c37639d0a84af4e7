#pragma once
// Plays a clip on its object. Whether it is playing follows the clip's length in real time,
// the same with or without an audio device.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>

namespace engine {

class AudioSource : public Component {
public:
    SCENE_TYPE_NAME(AudioSource)
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;

    void Play();
    void Stop();
    bool isPlaying() const;

private:
    int channel_ = -1;
    double startedAt_ = 0.0;
    bool playing_ = false;
};

} // namespace engine
