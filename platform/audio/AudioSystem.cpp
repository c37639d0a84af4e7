#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace engine {

AudioClip::AudioClip(std::string name, double lengthSeconds, std::shared_ptr<Mix_Chunk> chunk)
    : name_(std::move(name)), length_(lengthSeconds), chunk_(std::move(chunk)) {}

AudioSystem::AudioSystem(bool open) {
    if (!open) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("No audio: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning(std::string("No audio: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
    setMuted(muted_);
}

AudioSystem::~AudioSystem() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int AudioSystem::play(void* chunk, bool loop, float volume) {
    if (!open_ || chunk == nullptr) {
        return -1;
    }
    const int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
    if (channel >= 0) {
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    }
    return channel;
}

void AudioSystem::setMuted(bool muted) {
    muted_ = muted;
    if (open_) {
        Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    }
}

void AudioSystem::stop(int channel) {
    if (open_ && channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

} // namespace engine
