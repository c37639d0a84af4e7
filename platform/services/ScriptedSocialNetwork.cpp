/*
 * Stands in for the social network with answers a test prepared. A request records itself in
 * calls_, takes the front result of its kind at once, and posts a completion to queue_. The
 * completion changes state such as loggedIn_ and hands back the delivery that runs the caller's
 * callback. State is therefore up to date when the callback looks at it, and still changes when
 * pending callbacks are discarded rather than run.
 */
#include "platform/services/ScriptedSocialNetwork.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Takes the next prepared result, or an error result when the test prepared none.
template <class Result> Result takeNext(std::deque<Result>& results, const char* what) {
    if (results.empty()) {
        Log::warning(std::string("Scripted social network: no ") + what + " result prepared");
        // A default result counts as a success, so only the error text makes an unprepared request
        // fail.
        Result missing;
        missing.error = ScriptedSocialNetwork::NO_RESULT_ERROR;
        return missing;
    }
    Result next = std::move(results.front());
    results.pop_front();
    return next;
}

SocialCall callOf(SocialCallKind kind) {
    SocialCall call;
    call.kind = kind;
    return call;
}

template <class Result, class Callback>
CallbackQueue::Delivery deliveryOf(Callback onResult, Result result) {
    // An empty delivery stands for "nobody to tell"; wrapping an empty callback would throw
    // std::bad_function_call when it ran.
    if (!onResult) {
        return {};
    }
    return [onResult = std::move(onResult), result = std::move(result)] { onResult(result); };
}

} // namespace

void ScriptedSocialNetwork::queueHide(bool isGameShown) {
    queue_.post([this, isGameShown]() -> CallbackQueue::Delivery {
        // onHide_ is read when the completion runs, so a hide queued before init still reaches the
        // callback if init is called before the poll.
        if (!onHide_) {
            return {};
        }
        // The delivery holds its own copy, so a callback that calls init again does not replace
        // the function it is running in.
        return [onHide = onHide_, isGameShown] { onHide(isGameShown); };
    });
}

std::size_t ScriptedSocialNetwork::count(SocialCallKind kind) const {
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [kind](const SocialCall& c) { return c.kind == kind; }));
}

// Searches from the back. The reference points into the calls_ vector, so it may dangle after the
// next recorded call, and even isLoggedIn() records one.
const SocialCall& ScriptedSocialNetwork::last(SocialCallKind kind) const {
    const auto found = std::find_if(calls_.rbegin(), calls_.rend(),
                                    [kind](const SocialCall& c) { return c.kind == kind; });
    if (found == calls_.rend()) {
        throw std::out_of_range("no recorded social network call of that kind");
    }
    return *found;
}

void ScriptedSocialNetwork::init(InitCallback onInitComplete, HideCallback onHide) {
    record(callOf(SocialCallKind::Init));
    // The hide callback is replaced at once, while initialized_ waits for the completion.
    onHide_ = std::move(onHide);
    bool initialises = true;
    if (!initResults_.empty()) {
        initialises = initResults_.front();
        initResults_.pop_front();
    }
    queue_.post([this, initialises,
                 onInitComplete = std::move(onInitComplete)]() -> CallbackQueue::Delivery {
        // A failed init does not undo an earlier success: true || false stays true.
        initialized_ = initialized_ || initialises;
        return onInitComplete;
    });
}

bool ScriptedSocialNetwork::isInitialized() const {
    record(callOf(SocialCallKind::IsInitialized));
    return initialized_;
}

void ScriptedSocialNetwork::activateApp() {
    record(callOf(SocialCallKind::ActivateApp));
}

bool ScriptedSocialNetwork::isLoggedIn() const {
    record(callOf(SocialCallKind::IsLoggedIn));
    return loggedIn_;
}

void ScriptedSocialNetwork::logInWithReadPermissions(std::vector<std::string> permissions,
                                                     LoginCallback onResult) {
    SocialCall call = callOf(SocialCallKind::LogIn);
    call.permissions = permissions;
    record(std::move(call));
    // Taken now rather than at the poll, so prepared results pair with logins in the order they
    // were asked for.
    LoginResult result = takeNext(loginResults_, "login");
    queue_.post([this, result = std::move(result),
                 onResult = std::move(onResult)]() -> CallbackQueue::Delivery {
        // A cancelled or failed login leaves loggedIn_ as it was; it does not log the player out.
        if (!result.cancelled && result.error.empty()) {
            loggedIn_ = true;
        }
        return deliveryOf(onResult, result);
    });
}

void ScriptedSocialNetwork::logOut() {
    record(callOf(SocialCallKind::LogOut));
    loggedIn_ = false;
}

void ScriptedSocialNetwork::appRequest(AppRequestParams params, AppRequestCallback onResult) {
    SocialCall call = callOf(SocialCallKind::AppRequest);
    call.appRequest = std::move(params);
    record(std::move(call));
    // The capture runs takeNext during this call, so the result is fixed before any poll. There is
    // no state to change, and the completion only binds the result to the callback.
    queue_.post([result = takeNext(appRequestResults_, "app request"),
                 onResult = std::move(onResult)]() { return deliveryOf(onResult, result); });
}

void ScriptedSocialNetwork::feedShare(FeedShareParams params, FeedShareCallback onResult) {
    SocialCall call = callOf(SocialCallKind::FeedShare);
    call.feedShare = std::move(params);
    record(std::move(call));
    queue_.post([result = takeNext(feedShareResults_, "feed share"),
                 onResult = std::move(onResult)]() { return deliveryOf(onResult, result); });
}

void ScriptedSocialNetwork::shareLink(ShareLinkParams params, ShareLinkCallback onResult) {
    SocialCall call = callOf(SocialCallKind::ShareLink);
    call.shareLink = std::move(params);
    record(std::move(call));
    queue_.post([result = takeNext(shareLinkResults_, "link share"),
                 onResult = std::move(onResult)]() { return deliveryOf(onResult, result); });
}

} // namespace engine
