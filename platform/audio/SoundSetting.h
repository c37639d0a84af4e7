#pragma once
// Whether the game plays sound: the player's choice, kept in "sound.json" in the data folder
// and applied to the audio system at once. Sources keep their time while the sound is off, so
// the game runs the same either way.

#include "platform/device/JsonStateFile.h"

#include <filesystem>

namespace engine {

class AudioSystem;

class SoundSetting {
public:
    static constexpr const char* FILE_NAME = "sound.json";

    SoundSetting(const std::filesystem::path& dataFolder, AudioSystem& audio);

    bool isOn() const { return on_; }
    // Applies and keeps the choice; false when it could not be written (it applies anyway).
    bool setOn(bool on);
    bool toggle() { return setOn(!on_); }

private:
    AudioSystem& audio_;
    JsonStateFile file_;
    bool on_ = true;
};

} // namespace engine
