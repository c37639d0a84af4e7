/*
 * Carries the player's sound choice between a JSON file and the audio system's mute.
 */
#include "platform/audio/SoundSetting.h"

#include "platform/audio/AudioSystem.h"

namespace engine {

SoundSetting::SoundSetting(const std::filesystem::path& dataFolder, AudioSystem& audio)
    : audio_(audio), file_(dataFolder / FILE_NAME, "Sound setting") {
    // at() and get() throw before on_ is assigned, so it then stays true.
    file_.load([this](const nlohmann::json& doc) { on_ = doc.at("sound").get<bool>(); });
    audio_.setMuted(!on_);
}

bool SoundSetting::setOn(bool on) {
    on_ = on;
    audio_.setMuted(!on_);
    return file_.save({{"sound", on_}});
}

} // namespace engine
