#pragma once
// The advertising package for tests: the stored consent, the banner's availability and the
// start's outcome are set by the test, and every call except the renderer's per-frame
// `banner()` read is recorded.

#include "platform/services/Advertising.h"
#include "platform/services/CallbackQueue.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AdvertisingCallKind {
    IsConsentSet,
    SetConsent,
    Consent,
    Initialize,
    IsInitialized,
    IsBannerAvailable,
    ShowBanner,
    HideBanner
};

struct AdvertisingCall {
    AdvertisingCallKind kind = AdvertisingCallKind::IsConsentSet;
    bool personalised = false;                        // SetConsent
    BannerPosition position = BannerPosition::Bottom; // ShowBanner
};

class ScriptedAdvertising final : public Advertising {
public:
    // Sets the state directly, unrecorded, for a test's starting point.
    void setStoredConsent(std::optional<bool> consent) { consent_ = consent; }
    void setBannerAvailable(bool available) { bannerAvailable_ = available; }
    void setBannerResource(std::string resource) { resource_ = std::move(resource); }
    // The next initialize starts the package or fails; with nothing prepared it starts.
    void queueInitResult(bool initializes) { initResults_.push_back(initializes); }

    const std::vector<AdvertisingCall>& calls() const { return calls_; }
    std::size_t count(AdvertisingCallKind kind) const;
    // The newest recorded call of `kind`; throws std::out_of_range when there is none.
    const AdvertisingCall& last(AdvertisingCallKind kind) const;
    std::size_t pendingCallbacks() const { return queue_.size(); }

    using Advertising::initialize;

    bool isConsentSet() const override;
    void setConsent(bool personalised) override;
    std::optional<bool> consent() const override;
    void initialize(InitCallback onInitialized) override;
    bool isInitialized() const override;
    bool isBannerAvailable() const override;
    void showBanner(BannerPosition position) override;
    void hideBanner() override;
    BannerState banner() const override;
    void poll() override { queue_.deliver(); }
    void discardPendingCallbacks() override { queue_.discardDeliveries(); }

private:
    void record(AdvertisingCall call) const { calls_.push_back(call); }

    CallbackQueue queue_{"Scripted advertising"};
    std::optional<bool> consent_;
    bool bannerAvailable_ = true;
    std::string resource_ = "Sprites/Ads/bannerMillion";
    bool initialized_ = false;
    bool visible_ = false;
    BannerPosition position_ = BannerPosition::Bottom;
    std::deque<bool> initResults_;
    mutable std::vector<AdvertisingCall> calls_; // queries are calls too
};

} // namespace engine
