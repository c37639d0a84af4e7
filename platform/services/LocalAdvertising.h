#pragma once
// Our own stand-in for the advertising package: it keeps the player's consent in
// "advertising.json" in the data folder and offers one house banner, a picture from the assets
// that the renderer draws over the game where `banner()` says.

#include "platform/device/JsonStateFile.h"
#include "platform/services/Advertising.h"
#include "platform/services/CallbackQueue.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct LocalAdvertisingOptions {
    bool bannerAvailable = true; // a setting, so a start without a banner can be tried
    std::string bannerResource = "Sprites/Ads/bannerMillion";
};

class LocalAdvertising final : public Advertising {
public:
    static constexpr const char* STATE_FILE_NAME = "advertising.json";

    explicit LocalAdvertising(const std::filesystem::path& dataFolder,
                              LocalAdvertisingOptions options = {});

    using Advertising::initialize;

    bool isConsentSet() const override { return consent_.has_value(); }
    void setConsent(bool personalised) override;
    std::optional<bool> consent() const override { return consent_; }
    void initialize(InitCallback onInitialized) override;
    bool isInitialized() const override { return initialized_; }
    bool isBannerAvailable() const override { return initialized_ && options_.bannerAvailable; }
    void showBanner(BannerPosition position) override;
    void hideBanner() override { visible_ = false; }
    BannerState banner() const override;
    void poll() override { queue_.deliver(); }
    void discardPendingCallbacks() override { queue_.discardDeliveries(); }

    const std::filesystem::path& stateFile() const { return file_.path(); }

private:
    LocalAdvertisingOptions options_;
    JsonStateFile file_;
    CallbackQueue queue_{"Local advertising"};
    std::optional<bool> consent_; // kept in the state file
    bool initialized_ = false;
    bool visible_ = false;
    BannerPosition position_ = BannerPosition::Bottom;
};

} // namespace engine
