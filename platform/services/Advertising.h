#pragma once
// The advertising package as the game sees it: the player's consent, the package's start and
// one banner shown at the top, the middle or the bottom of the screen. `banner()` tells the
// renderer what to draw; a completed start reaches its callback only at `poll()`, which the
// engine calls once per frame.

#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class BannerPosition { Top, Middle, Bottom };

struct BannerState {
    bool visible = false;
    BannerPosition position = BannerPosition::Bottom;
    std::string
        resource; // the picture to draw, a resource path such as "Sprites/Ads/bannerMillion"
    bool personalised = false;
};

class Advertising {
public:
    // Receives whether the package started.
    using InitCallback = std::function<void(bool initialized)>;

    virtual ~Advertising() = default;

    // Whether the player has chosen, either way. The choice is kept across runs.
    virtual bool isConsentSet() const = 0;
    // True for personalised advertising.
    virtual void setConsent(bool personalised) = 0;
    // The stored choice, if any.
    virtual std::optional<bool> consent() const = 0;

    // Starts the package; safe to call again. The package is started when the call returns;
    // `onInitialized` (may be empty) follows at the next poll.
    virtual void initialize(InitCallback onInitialized) = 0;
    void initialize() { initialize(InitCallback{}); }
    virtual bool isInitialized() const = 0;

    // Whether a banner can be shown now; never before the package has started.
    virtual bool isBannerAvailable() const = 0;
    // Shows the banner, or moves it to `position`. Does nothing when none is available.
    virtual void showBanner(BannerPosition position) = 0;
    virtual void hideBanner() = 0;
    virtual BannerState banner() const = 0;

    virtual void poll() = 0;
    // Drops the callbacks still waiting; the engine calls it when a scene ends.
    virtual void discardPendingCallbacks() = 0;
};

} // namespace engine
