#pragma once
// A sound loaded from a WAV file: its samples for the mixer (when audio is open) and its length.

#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds, std::shared_ptr<Mix_Chunk> chunk);
    const std::string& name() const { return name_; }
    double length() const { return length_; }
    Mix_Chunk* chunk() const { return chunk_.get(); }

private:
    std::string name_;
    double length_;
    std::shared_ptr<Mix_Chunk> chunk_;
};

} // namespace engine
