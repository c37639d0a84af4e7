#pragma once
// SDL_mixer, loaded when the sound device opens (on its thread) rather than with the program:
// it brings some thirty libraries (MIDI, tracker and codec players, GLib) whose loading and
// start-up code would otherwise run before the first frame.

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_MasterVolume) masterVolume = nullptr;

    ~MixerLibrary();
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    // The library with every function found, or null and the reason in `failure`.
    static std::unique_ptr<MixerLibrary> load(std::string& failure);

private:
    MixerLibrary() = default;
    [[maybe_unused]] void* object_ = nullptr; // none where the library is linked in
};

} // namespace engine
