#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine {

AudioSource::~AudioSource() {
    // The object may go while its sound plays; do not leave it running on its own.
    if (channel_ >= 0 && isPlaying()) {
        engine().audio().stop(channel_);
    }
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    Stop();
    startedAt_ = engine().time().unscaledTime;
    playing_ = true;
    channel_ = engine().audio().play(clip->chunk(), loop, volume);
}

void AudioSource::Stop() {
    // A finished sound's channel may already carry another one.
    if (isPlaying()) {
        engine().audio().stop(channel_);
    }
    playing_ = false;
    channel_ = -1;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) {
        return false;
    }
    return loop || engine().time().unscaledTime < startedAt_ + clip->length();
}

} // namespace engine
