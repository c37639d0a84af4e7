#pragma once
// The social network for tests: each request takes the next prepared result of its kind
// (success, cancelled, an error text, a "to" entry or none), and every call is recorded.
// Results still arrive only at poll(), like the real SDK's.

#include "platform/services/CallbackQueue.h"
#include "platform/services/SocialNetwork.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class SocialCallKind {
    Init,
    IsInitialized,
    ActivateApp,
    IsLoggedIn,
    LogIn,
    LogOut,
    AppRequest,
    FeedShare,
    ShareLink
};

// One recorded call; only the field of its kind is filled.
struct SocialCall {
    SocialCallKind kind = SocialCallKind::Init;
    std::vector<std::string> permissions;
    AppRequestParams appRequest;
    FeedShareParams feedShare;
    ShareLinkParams shareLink;
};

// Prepared results for the queue functions below. A default-constructed result is a success.
template <class Result> Result cancelledResult() {
    Result result;
    result.cancelled = true;
    return result;
}

template <class Result> Result errorResult(std::string error) {
    Result result;
    result.error = std::move(error);
    return result;
}

// A successful invitation whose "to" entry is `to` (ids separated by commas).
inline AppRequestResult invitedResult(std::string to) {
    AppRequestResult result;
    result.resultDictionary["to"] = std::move(to);
    return result;
}

class ScriptedSocialNetwork final : public SocialNetwork {
public:
    // What a request answers when no result of its kind was prepared.
    static constexpr const char* NO_RESULT_ERROR = "No scripted result";

    // The next init leaves the SDK initialised or not; an init with nothing prepared succeeds.
    void queueInitResult(bool initialises) { initResults_.push_back(initialises); }
    // A login result without `cancelled` or `error` logs the player in when it is delivered.
    void queueLoginResult(LoginResult result) { loginResults_.push_back(std::move(result)); }
    void queueAppRequestResult(AppRequestResult result) {
        appRequestResults_.push_back(std::move(result));
    }
    void queueFeedShareResult(FeedShareResult result) {
        feedShareResults_.push_back(std::move(result));
    }
    void queueShareLinkResult(ShareLinkResult result) {
        shareLinkResults_.push_back(std::move(result));
    }
    // The SDK's screens cover (false) or uncover (true) the game at the next poll.
    void queueHide(bool isGameShown);

    // Sets the state directly, unrecorded, for a test's starting point.
    void setInitialized(bool initialized) { initialized_ = initialized; }
    void setLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }

    const std::vector<SocialCall>& calls() const { return calls_; }
    std::size_t count(SocialCallKind kind) const;
    // The newest recorded call of `kind`; throws std::out_of_range when there is none.
    const SocialCall& last(SocialCallKind kind) const;
    std::size_t pendingCallbacks() const { return queue_.size(); }

    void init(InitCallback onInitComplete, HideCallback onHide) override;
    bool isInitialized() const override;
    void activateApp() override;
    bool isLoggedIn() const override;
    void logInWithReadPermissions(std::vector<std::string> permissions,
                                  LoginCallback onResult) override;
    void logOut() override;
    void appRequest(AppRequestParams params, AppRequestCallback onResult) override;
    void feedShare(FeedShareParams params, FeedShareCallback onResult) override;
    void shareLink(ShareLinkParams params, ShareLinkCallback onResult) override;
    void poll() override { queue_.deliver(); }
    void discardPendingCallbacks() override { queue_.discardDeliveries(); }

private:
    void record(SocialCall call) const { calls_.push_back(std::move(call)); }

    CallbackQueue queue_{"Scripted social network"};
    HideCallback onHide_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::deque<bool> initResults_;
    std::deque<LoginResult> loginResults_;
    std::deque<AppRequestResult> appRequestResults_;
    std::deque<FeedShareResult> feedShareResults_;
    std::deque<ShareLinkResult> shareLinkResults_;
    mutable std::vector<SocialCall> calls_; // queries are calls too
};

} // namespace engine
