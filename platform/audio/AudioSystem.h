#pragma once
// The audio device. Closed (tests, no sound card), clips still load and sources still keep
// time, so the game behaves the same with or without sound.
//
// The device opens on a thread of its own, and only once asked to (the app asks once its first
// frame is on screen, and the first sound asks too): looking for a sound card that is not there
// takes SDL about a tenth of a second, and loading the mixer with its players tens of
// milliseconds, which the first frame must not wait for nor share the processor with. Sounds
// played before the device is open are not heard; their sources keep time all the same.

#include <atomic>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;
struct SDL_Thread;

namespace engine {

class AudioClip;
struct MixerLibrary;

class AudioSystem {
public:
    // `wanted`: the device may be opened; otherwise it stays closed for good.
    explicit AudioSystem(bool wanted);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool isOpen() const { return state_.load(std::memory_order_acquire) == State::Open; }
    // Starts opening the device, when it is wanted and not opened yet.
    void open();
    // Opens the device if it is wanted, and waits for it to open or fail; for tests and tools
    // that need to know.
    void waitUntilSettled();
    // Once a frame, on the main thread: reports how the opening went, once it has.
    void poll();
    // A mixer channel playing the clip, or -1.
    int play(const AudioClip& clip, bool loop, float volume);
    void stop(int channel);
    // Silences every channel, playing or still to play, without stopping any.
    void setMuted(bool muted);
    bool isMuted() const { return muted_; }

private:
    enum class State { Closed, Wanted, Opening, Open, Failed };
    static int openDevice(void* system);

    std::atomic<State> state_{State::Closed};
    SDL_Thread* opener_ = nullptr; // SDL's, so what SDL keeps for the thread goes with it
    std::string failure_;          // written by the opener before it settles, logged by poll()
    bool reported_ = false;
    // Loaded by the opener; used only once the state says Open.
    std::unique_ptr<MixerLibrary> mixer_;
    // Clips as the mixer holds them, by file, loaded at their first play in the device's format.
    std::map<std::string, std::shared_ptr<Mix_Chunk>> chunks_;
    bool muted_ = false;
};

} // namespace engine
