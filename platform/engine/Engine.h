#pragma once
// The engine's services and the frame loop's body. One Engine per run (and per test); scripts
// reach it through Component::engine(), the engine's own parts through the SceneHost it is. The
// backend owns the window or the surface and calls frame() and render().

#include "platform/core/FrameSystems.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Input;
class Resources;
class SceneLoader;
class ComponentRegistry;
class SceneManager;
class Scene;
class Device;
class AudioSystem;
class SoundSetting;
class Renderer;
class Advertising;
class SocialNetwork;
class LastFrame;
class Texture;

struct EngineConfig {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    int screenWidth = 540;
    int screenHeight = 960;
    bool audio = false; // open the audio device
};

class Engine final : public SceneHost {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const override { return time_; }
    Input& input() override { return *input_; }
    Services& services() override { return services_; }
    SceneObject& instantiate(Scene& scene, std::string_view resourcePath,
                             SceneObject* parent) override;
    Scene* currentScene() override;
    Engine& engine() override { return *this; }
    Resources& resources() { return *resources_; }
    SceneLoader& loader() { return *loader_; }
    ComponentRegistry& registry() { return *registry_; }
    SceneManager& scenes() { return *scenes_; }
    Device& device() { return *device_; }
    AudioSystem& audio() { return *audio_; }
    // Sound on or off, as the player last chose.
    SoundSetting& sound() { return *sound_; }
    // The current scene; throws std::logic_error before the first load.
    Scene& scene();

    // The platform services the game calls; the app installs them before the first scene.
    void setAdvertising(std::shared_ptr<Advertising> advertising) {
        advertising_ = std::move(advertising);
    }
    void setSocialNetwork(std::shared_ptr<SocialNetwork> social) { social_ = std::move(social); }
    Advertising* advertising() const { return advertising_.get(); }
    SocialNetwork* socialNetwork() const { return social_.get(); }
    // Draws a scene as the player sees it, for the scene that replaces it to fade out (the
    // backend's renderer); without one a scene change keeps no picture.
    using FrameCapture = std::function<std::shared_ptr<Texture>(const Scene&)>;
    void setFrameCapture(FrameCapture capture) { capture_ = std::move(capture); }
    // Called at a scene change once the old scene's pictures are let go, before the new scene's
    // decode: the renderer frees its copies of them here, not at the next frame.
    void setPicturesReleased(std::function<void()> released) {
        picturesReleased_ = std::move(released);
    }
    // Called once a frame before the scripts; services deliver their callbacks here.
    void setServicePoll(std::function<void()> poll) { servicePoll_ = std::move(poll); }

    // One frame of `unscaledDt` seconds, everything but drawing: the input for it must already
    // be in input(). Order: the services' callbacks, the frame systems (UI events, first-frame
    // hooks, updates, routines, animations, then any added), end-of-frame destroys and a
    // pending scene load.
    void frame(float unscaledDt);
    // The frame systems, to add one to; see FrameSystems for what a system may do.
    FrameSystems& systems() { return systems_; }

private:
    void discardServiceCallbacks();
    void releaseOldScenePictures();

    EngineConfig config_;
    Time time_;
    Services services_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<ComponentRegistry> registry_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<SoundSetting> sound_;
    std::unique_ptr<LastFrame> lastFrame_;
    std::unique_ptr<SceneManager> scenes_;
    std::shared_ptr<Advertising> advertising_;
    std::shared_ptr<SocialNetwork> social_;
    std::function<void()> servicePoll_;
    FrameCapture capture_;
    std::function<void()> picturesReleased_;
    FrameSystems systems_;
};

} // namespace engine
