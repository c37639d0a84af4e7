#include "platform/engine/Engine.h"

#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animation.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSetting.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ErrorGuard.h"
#include "platform/core/FrameSystems.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/ScriptSystems.h"
#include "platform/device/Device.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/LastFrame.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/Advertising.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"

#include <stdexcept>

namespace engine {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), input_(std::make_unique<Input>()),
      resources_(std::make_unique<Resources>(config_.assetsDir)),
      registry_(std::make_unique<ComponentRegistry>()),
      loader_(std::make_unique<SceneLoader>(*resources_, *registry_)),
      device_(std::make_unique<Device>(config_.dataDir, config_.screenWidth, config_.screenHeight)),
      audio_(std::make_unique<AudioSystem>(config_.audio)),
      lastFrame_(std::make_unique<LastFrame>()), scenes_(std::make_unique<SceneManager>(*this)) {
    // Each folder brings its own component types.
    registerRenderComponents(*registry_);
    registerPhysicsComponents(*registry_);
    registerUiComponents(*registry_);
    registerAnimComponents(*registry_);
    registerAudioComponents(*registry_);
    // The frame's systems in their order; the game and tests may place more among them.
    addUiSystems(systems_);
    addScriptSystems(systems_);
    addAnimationSystems(systems_);
    scenes_->setSceneEnding([this](const Scene& old) {
        std::shared_ptr<Texture> picture;
        if (capture_) {
            // No picture only means no fade; the scene change goes on.
            guardedCall("Scene change picture", [&] { picture = capture_(old); });
        }
        lastFrame_->keep(std::move(picture));
    });
    scenes_->setSceneEnded([this] {
        discardServiceCallbacks();
        releaseOldScenePictures();
    });
    services_.provide(*input_);
    services_.provide(*resources_);
    services_.provide(*registry_);
    services_.provide(*loader_);
    services_.provide(*device_);
    services_.provide(*audio_);
    services_.provide(*lastFrame_);
    sound_ = std::make_unique<SoundSetting>(config_.dataDir, *audio_);
    services_.provide(*sound_);
}

Engine::~Engine() {
    // Scripts may still call services in onDestroy.
    scenes_->unload();
}

Scene& Engine::scene() {
    return scenes_->current();
}

Scene* Engine::currentScene() {
    return scenes_->hasScene() ? &scenes_->current() : nullptr;
}

SceneObject& Engine::instantiate(Scene& scene, std::string_view resourcePath, SceneObject* parent) {
    return loader_->instantiate(scene, resourcePath, parent);
}

void Engine::frame(float unscaledDt) {
    time_.advance(unscaledDt);
    audio_->poll();
    device_->tick(time_);
    if (!scenes_->hasScene()) {
        if (servicePoll_) {
            guardedCall("Platform service", servicePoll_);
        }
        input_->endFrame();
        return;
    }
    {
        // Nothing that runs in these phases may replace the scene under itself.
        const Scene::Busy busy(scene());
        if (servicePoll_) {
            guardedCall("Platform service", servicePoll_);
        }
        systems_.run(scene(), time_);
        scene().removeDestroyed();
    }
    scenes_->applyPendingLoad();
    // Pictures named for a change that did not happen (a refused sale, a scene that failed to
    // load) decode now.
    resources_->startHeldDecodes();
    input_->endFrame();
}

void Engine::discardServiceCallbacks() {
    // What the services still owe belongs to the scripts of the scene that just ended.
    if (social_) {
        social_->discardPendingCallbacks();
    }
    if (advertising_) {
        advertising_->discardPendingCallbacks();
    }
}

void Engine::releaseOldScenePictures() {
    // Pictures only the old scene drew go, with the renderer's copies of them; then the new
    // scene's decode, in the room they left.
    resources_->releaseUnusedPictures();
    if (picturesReleased_) {
        guardedCall("Pictures released", picturesReleased_);
    }
    resources_->startHeldDecodes();
}

} // namespace engine
