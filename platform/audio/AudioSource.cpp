#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

namespace engine {

AudioSource::~AudioSource() {
    // The object may go while its sound plays; do not leave it running on its own.
    if (channel_ >= 0 && isPlaying()) {
        services().get<AudioSystem>().stop(channel_);
    }
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    Stop();
    startedAt_ = host().time().unscaledTime;
    playing_ = true;
    channel_ = services().get<AudioSystem>().play(*clip, loop, volume);
}

void AudioSource::Stop() {
    // A finished sound's channel may already carry another one.
    if (isPlaying()) {
        services().get<AudioSystem>().stop(channel_);
    }
    playing_ = false;
    channel_ = -1;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) {
        return false;
    }
    return loop || host().time().unscaledTime < startedAt_ + clip->length();
}

} // namespace engine
