#pragma once
// The social network (Facebook) as the game sees it. Results come back only through the
// callbacks, and only from `poll()`, which the engine calls once per frame on the frame
// thread: never from inside the call that asked. A callback may call the service again; what it
// asks for is answered at a later poll.

#include "platform/services/SocialNetworkTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SocialNetwork {
public:
    using InitCallback = std::function<void()>;
    // Receives whether the game is shown; the SDK's own screens hide it.
    using HideCallback = std::function<void(bool isGameShown)>;
    using LoginCallback = std::function<void(const LoginResult&)>;
    using AppRequestCallback = std::function<void(const AppRequestResult&)>;
    using FeedShareCallback = std::function<void(const FeedShareResult&)>;
    using ShareLinkCallback = std::function<void(const ShareLinkResult&)>;

    virtual ~SocialNetwork() = default;

    // Starts the SDK. `onInitComplete` runs once it has finished, whether or not it succeeded
    // (ask `isInitialized`). `onHide` is kept for the whole run, so it must not capture anything
    // that belongs to one scene.
    virtual void init(InitCallback onInitComplete, HideCallback onHide) = 0;
    virtual bool isInitialized() const = 0;
    // Reports an app start to the service.
    virtual void activateApp() = 0;

    virtual bool isLoggedIn() const = 0;
    // `onResult` runs once, when the attempt ends in any way.
    virtual void logInWithReadPermissions(std::vector<std::string> permissions,
                                          LoginCallback onResult) = 0;
    // Takes effect at once.
    virtual void logOut() = 0;

    virtual void appRequest(AppRequestParams params, AppRequestCallback onResult) = 0;
    virtual void feedShare(FeedShareParams params, FeedShareCallback onResult) = 0;
    virtual void shareLink(ShareLinkParams params, ShareLinkCallback onResult) = 0;

    // Completes what is pending and runs its callbacks, in the order they were asked for.
    virtual void poll() = 0;
    // Completes what is pending without running the callbacks; the engine calls it when a
    // scene ends, because those callbacks belong to the scene's scripts. The hide callback stays.
    virtual void discardPendingCallbacks() = 0;
};

} // namespace engine
