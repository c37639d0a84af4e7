/*
 * Opens the sound device on a helper thread and plays clips through the mixer once state_ reads
 * Open. The opener writes mixer_ and failure_ first and then publishes them with a release store,
 * so other code may touch them only after an acquire load shows Open or Failed. The remaining
 * members have no lock and belong to the main thread.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"

#include <SDL.h>

#include <string>

namespace engine {

AudioSystem::AudioSystem(bool wanted) {
    if (wanted) {
        state_.store(State::Wanted, std::memory_order_release);
    }
}

void AudioSystem::open() {
    if (state_.load(std::memory_order_acquire) != State::Wanted) {
        return;
    }
    // Set before the thread starts: a second open() then returns at the check above, and the
    // opener's own Open or Failed is not overwritten.
    state_.store(State::Opening, std::memory_order_release);
    if constexpr (!HAS_THREADS) {
        openDevice(this);
        return;
    }
    opener_ = SDL_CreateThread(&AudioSystem::openDevice, "audio-open", this);
    if (opener_ == nullptr) {
        failure_ = std::string("No audio: ") + SDL_GetError();
        state_.store(State::Failed, std::memory_order_release);
    }
}

int AudioSystem::openDevice(void* system) {
    auto& self = *static_cast<AudioSystem*>(system);
    // The log is the main thread's: the reason waits for poll().
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        self.failure_ = std::string("No audio: ") + SDL_GetError();
        self.state_.store(State::Failed, std::memory_order_release);
        return 0;
    }
    std::string reason;
    self.mixer_ = MixerLibrary::load(reason);
    if (!self.mixer_ || self.mixer_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // load() fills reason only when it returns null; with a mixer in hand, the error is the
        // mixer's own.
        self.failure_ = std::string("No audio: ") + (self.mixer_ ? Mix_GetError() : reason);
        self.mixer_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        self.state_.store(State::Failed, std::memory_order_release);
        return 0;
    }
    self.mixer_->allocateChannels(16);
    self.state_.store(State::Open, std::memory_order_release);
    return 0;
}

void AudioSystem::waitUntilSettled() {
    open();
    if (opener_ != nullptr) {
        SDL_WaitThread(opener_, nullptr);
        opener_ = nullptr;
    }
}

void AudioSystem::poll() {
    if (reported_) {
        return;
    }
    const State s = state_.load(std::memory_order_acquire);
    if (s == State::Open || s == State::Failed) {
        // The opener has already stored its last state, so this join is brief.
        waitUntilSettled();
        reported_ = true;
        if (s == State::Failed) {
            Log::warning(failure_);
        } else {
            // A mute chosen while the device was still opening.
            setMuted(muted_);
        }
    }
}

AudioSystem::~AudioSystem() {
    // A device never asked for is not opened now only to be closed.
    if (opener_ != nullptr) {
        waitUntilSettled();
    }
    poll();
    if (isOpen()) {
        mixer_->haltChannel(-1);
        // The chunks' deleter is the mixer's freeChunk, so they go while the mixer is still open
        // and after the channels have stopped using them.
        chunks_.clear();
        mixer_->closeAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int AudioSystem::play(const AudioClip& clip, bool loop, float volume) {
    open();
    if (!isOpen()) {
        return -1;
    }
    // Applies a mute chosen during the opening before this sound starts, even if no frame has
    // polled since.
    poll();
    // A failed load leaves a null entry, so the next play of the file tries again.
    auto& chunk = chunks_[clip.file().string()];
    if (!chunk) {
        SDL_RWops* in = SDL_RWFromFile(clip.file().string().c_str(), "rb");
        // The 1 has the mixer close the stream, also when loading fails.
        Mix_Chunk* c = in != nullptr ? mixer_->loadWavRw(in, 1) : nullptr;
        if (c == nullptr) {
            Log::warning("Cannot play '" + clip.name() + "': " + Mix_GetError());
            return -1;
        }
        chunk = std::shared_ptr<Mix_Chunk>(c, mixer_->freeChunk);
    }
    // The first -1 takes any free channel and the last sets no time limit; with all 16 busy the
    // result is -1 and the sound is dropped.
    const int channel = mixer_->playChannelTimed(-1, chunk.get(), loop ? -1 : 0, -1);
    if (channel >= 0) {
        // A volume of 0.5 becomes 64 of 128.
        mixer_->volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    }
    return channel;
}

void AudioSystem::setMuted(bool muted) {
    muted_ = muted;
    if (isOpen()) {
        mixer_->masterVolume(muted ? 0 : MIX_MAX_VOLUME);
    }
}

void AudioSystem::stop(int channel) {
    if (isOpen() && channel >= 0) {
        mixer_->haltChannel(channel);
    }
}

} // namespace engine
