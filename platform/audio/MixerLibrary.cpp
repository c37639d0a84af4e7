#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

namespace engine {
namespace {

constexpr const char* LIBRARY = "libSDL2_mixer-2.0.so.0";

template <class F> bool find(void* object, const char* name, F& into, std::string& failure) {
    into = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    if (into == nullptr && failure.empty()) {
        failure = std::string("SDL_mixer has no ") + name;
    }
    return into != nullptr;
}

} // namespace

// Kept loaded once loaded: the players it brings (GLib among them) are not made to be unloaded,
// and what they keep for the process would be lost with their code.
MixerLibrary::~MixerLibrary() = default;

std::unique_ptr<MixerLibrary> MixerLibrary::load(std::string& failure) {
    std::unique_ptr<MixerLibrary> mixer(new MixerLibrary());
    mixer->object_ = SDL_LoadObject(LIBRARY);
    if (mixer->object_ == nullptr) {
        failure = std::string("Cannot load ") + LIBRARY + ": " + SDL_GetError();
        return nullptr;
    }
    void* o = mixer->object_;
    failure.clear();
    const bool all = find(o, "Mix_OpenAudio", mixer->openAudio, failure) &
                     find(o, "Mix_CloseAudio", mixer->closeAudio, failure) &
                     find(o, "Mix_AllocateChannels", mixer->allocateChannels, failure) &
                     find(o, "Mix_LoadWAV_RW", mixer->loadWavRw, failure) &
                     find(o, "Mix_FreeChunk", mixer->freeChunk, failure) &
                     find(o, "Mix_PlayChannelTimed", mixer->playChannelTimed, failure) &
                     find(o, "Mix_HaltChannel", mixer->haltChannel, failure) &
                     find(o, "Mix_Volume", mixer->volume, failure) &
                     find(o, "Mix_MasterVolume", mixer->masterVolume, failure);
    if (!all) {
        return nullptr;
    }
    return mixer;
}

} // namespace engine
