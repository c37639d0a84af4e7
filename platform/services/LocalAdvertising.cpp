/*
 * Keeps the consent choice and the banner's visibility, and reports both through banner, which the
 * renderer polls. Consent is loaded in the constructor and saved on each change; initialize takes
 * effect at once, but its callback waits in the queue for the next poll.
 */
#include "platform/services/LocalAdvertising.h"

#include "platform/core/Log.h"

#include <stdexcept>
#include <utility>

namespace engine {

LocalAdvertising::LocalAdvertising(const std::filesystem::path& dataFolder,
                                   LocalAdvertisingOptions options)
    : options_(std::move(options)), file_(dataFolder / STATE_FILE_NAME, "Local advertising") {
    const bool loaded = file_.load([this](const nlohmann::json& doc) {
        if (!doc.is_object()) {
            throw std::invalid_argument("the state is not an object");
        }
        // A null or missing entry leaves the question unanswered, which differs from a stored
        // false.
        if (doc.contains("consent") && !doc.at("consent").is_null()) {
            consent_ = doc.at("consent").get<bool>();
        }
    });
    if (!loaded) {
        consent_.reset();
    }
}

void LocalAdvertising::setConsent(bool personalised) {
    // Set before saving, so the choice holds for this run even if the write fails.
    consent_ = personalised;
    file_.save({{"consent", personalised}});
    Log::info(std::string("Local advertising: consent set to ") +
              (personalised ? "personalised" : "non-personalised"));
}

void LocalAdvertising::initialize(InitCallback onInitialized) {
    initialized_ = true;
    if (onInitialized) {
        queue_.post([onInitialized = std::move(onInitialized)]() -> CallbackQueue::Delivery {
            return [onInitialized] { onInitialized(true); };
        });
    }
}

void LocalAdvertising::showBanner(BannerPosition position) {
    if (!isBannerAvailable()) {
        Log::warning("Local advertising: no banner available to show");
        return;
    }
    visible_ = true;
    position_ = position;
}

BannerState LocalAdvertising::banner() const {
    // Until the player has answered, the banner counts as non-personalised.
    return {visible_, position_, options_.bannerResource, consent_.value_or(false)};
}

} // namespace engine
