#include "ui/ButtonClickSound.h"

#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

void ButtonClickSound::start() {
    const std::shared_ptr<const engine::AudioClip> clip = engine().resources().audio(CLICK_CLIP);
    if (!clip) {
        return;
    }
    // Straight to the mixer, not through a source of this scene: a press that changes the scene
    // would otherwise cut its own click.
    engine::AudioSystem& audio = engine().audio();
    const auto self = gameObject().getComponentRef<ButtonClickSound>();
    // Inactive panels' buttons too: they are pressed once their panel opens.
    for (engine::Button* button : scene().findComponents<engine::Button>(true)) {
        button->listeners.insert(button->listeners.begin(), [&audio, clip, self] {
            audio.play(*clip, false, 1.0f);
            if (ButtonClickSound* script = self.get()) {
                ++script->played;
            }
        });
        ++wired;
    }
}
