#pragma once
// The audio device. Closed (tests, no sound card), clips still load and sources still keep
// time, so the game behaves the same with or without sound.

namespace engine {

class AudioSystem {
public:
    explicit AudioSystem(bool open);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool isOpen() const { return open_; }
    // A mixer channel playing the chunk, or -1.
    int play(void* chunk, bool loop, float volume);
    void stop(int channel);
    // Silences every channel, playing or still to play, without stopping any.
    void setMuted(bool muted);
    bool isMuted() const { return muted_; }

private:
    bool open_ = false;
    bool muted_ = false;
};

} // namespace engine
