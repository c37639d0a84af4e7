/*
 * Answers advertising calls from plain in-memory state and appends nearly all of them, queries
 * included, to one ordered log that `count` and `last` search. Consent, start-up and banner state
 * are separate: showing a banner needs a started package and an available banner, but not consent.
 * State changes take effect within the call; only the start-up callback waits in the queue for
 * `poll`.
 */
#include "platform/services/ScriptedAdvertising.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

AdvertisingCall callOf(AdvertisingCallKind kind) {
    AdvertisingCall call;
    call.kind = kind;
    return call;
}

} // namespace

std::size_t ScriptedAdvertising::count(AdvertisingCallKind kind) const {
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [kind](const AdvertisingCall& c) { return c.kind == kind; }));
}

// The reference points into the growing log, so a later recorded call, even a query such as
// `isInitialized`, can invalidate it; copy what must outlast that.
const AdvertisingCall& ScriptedAdvertising::last(AdvertisingCallKind kind) const {
    const auto found = std::find_if(calls_.rbegin(), calls_.rend(),
                                    [kind](const AdvertisingCall& c) { return c.kind == kind; });
    if (found == calls_.rend()) {
        throw std::out_of_range("no recorded advertising call of that kind");
    }
    return *found;
}

bool ScriptedAdvertising::isConsentSet() const {
    record(callOf(AdvertisingCallKind::IsConsentSet));
    return consent_.has_value();
}

void ScriptedAdvertising::setConsent(bool personalised) {
    AdvertisingCall call = callOf(AdvertisingCallKind::SetConsent);
    call.personalised = personalised;
    record(call);
    consent_ = personalised;
}

std::optional<bool> ScriptedAdvertising::consent() const {
    record(callOf(AdvertisingCallKind::Consent));
    return consent_;
}

void ScriptedAdvertising::initialize(InitCallback onInitialized) {
    record(callOf(AdvertisingCallKind::Initialize));
    bool initializes = true;
    if (!initResults_.empty()) {
        initializes = initResults_.front();
        initResults_.pop_front();
    }
    // A start is never undone: with results true then false queued, both calls report true.
    initialized_ = initialized_ || initializes;
    if (onInitialized) {
        // Fixed now, so a later successful start cannot change what this callback hears.
        const bool started = initialized_;
        queue_.post(
            [onInitialized = std::move(onInitialized), started]() -> CallbackQueue::Delivery {
                return [onInitialized, started] { onInitialized(started); };
            });
    }
}

bool ScriptedAdvertising::isInitialized() const {
    record(callOf(AdvertisingCallKind::IsInitialized));
    return initialized_;
}

bool ScriptedAdvertising::isBannerAvailable() const {
    record(callOf(AdvertisingCallKind::IsBannerAvailable));
    return initialized_ && bannerAvailable_;
}

void ScriptedAdvertising::showBanner(BannerPosition position) {
    AdvertisingCall call = callOf(AdvertisingCallKind::ShowBanner);
    call.position = position;
    record(call);
    // A refused request is still logged, and a banner already visible keeps its old position.
    if (initialized_ && bannerAvailable_) {
        visible_ = true;
        position_ = position;
    }
}

void ScriptedAdvertising::hideBanner() {
    record(callOf(AdvertisingCallKind::HideBanner));
    visible_ = false;
}

BannerState ScriptedAdvertising::banner() const {
    // Consent not yet given reads as false here, the same as a refusal.
    return {visible_, position_, resource_, consent_.value_or(false)};
}

} // namespace engine
