#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

namespace engine {
namespace {

#if !defined(__EMSCRIPTEN__)
constexpr const char* LIBRARY = "libSDL2_mixer-2.0.so.0";

template <class F> bool find(void* object, const char* name, F& into, std::string& failure) {
    into = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    if (into == nullptr && failure.empty()) {
        failure = std::string("SDL_mixer has no ") + name;
    }
    return into != nullptr;
}
#endif

} // namespace

// Kept loaded once loaded: the players it brings (GLib among them) are not made to be unloaded,
// and what they keep for the process would be lost with their code.
MixerLibrary::~MixerLibrary() = default;

// Each function of the library, found by name in it or, where it is linked in, taken as it is.
#if defined(__EMSCRIPTEN__)
#define SCRATCH_MIX_FUNCTION(field, symbol) ((mixer->field = &symbol), true)
#else
#define SCRATCH_MIX_FUNCTION(field, symbol) find(o, #symbol, mixer->field, failure)
#endif

std::unique_ptr<MixerLibrary> MixerLibrary::load(std::string& failure) {
    std::unique_ptr<MixerLibrary> mixer(new MixerLibrary());
#if !defined(__EMSCRIPTEN__)
    mixer->object_ = SDL_LoadObject(LIBRARY);
    if (mixer->object_ == nullptr) {
        failure = std::string("Cannot load ") + LIBRARY + ": " + SDL_GetError();
        return nullptr;
    }
    void* o = mixer->object_;
#endif
    failure.clear();
    bool all = true; // every function looked for, so the failure names the first missing
    all &= SCRATCH_MIX_FUNCTION(openAudio, Mix_OpenAudio);
    all &= SCRATCH_MIX_FUNCTION(closeAudio, Mix_CloseAudio);
    all &= SCRATCH_MIX_FUNCTION(allocateChannels, Mix_AllocateChannels);
    all &= SCRATCH_MIX_FUNCTION(loadWavRw, Mix_LoadWAV_RW);
    all &= SCRATCH_MIX_FUNCTION(freeChunk, Mix_FreeChunk);
    all &= SCRATCH_MIX_FUNCTION(playChannelTimed, Mix_PlayChannelTimed);
    all &= SCRATCH_MIX_FUNCTION(haltChannel, Mix_HaltChannel);
    all &= SCRATCH_MIX_FUNCTION(volume, Mix_Volume);
    all &= SCRATCH_MIX_FUNCTION(masterVolume, Mix_MasterVolume);
    if (!all) {
        return nullptr;
    }
    return mixer;
}
#undef SCRATCH_MIX_FUNCTION

} // namespace engine
