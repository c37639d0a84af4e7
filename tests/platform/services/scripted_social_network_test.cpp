/*
 * Checks the scripted social network double, whose answers are prepared by the test. Each kind of
 * request takes the next result from its own queue, and poll() hands it to the callback. Calls are
 * recorded with their arguments, so a test can look at what was asked as well as at what came
 * back. Apart from init, which succeeds by default, a request with nothing prepared is answered
 * with an error.
 */
#include "platform/services/ScriptedSocialNetwork.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::AppRequestResult;
using engine::FeedShareResult;
using engine::LoginResult;
using engine::ScriptedSocialNetwork;
using engine::ShareLinkResult;
using engine::SocialCallKind;

TEST(ScriptedSocialNetworkTest, InitSucceedsUnlessToldOtherwiseAndAnswersAtThePoll) {
    ScriptedSocialNetwork sdk;
    int completions = 0;
    sdk.init([&] { ++completions; }, [](bool) {});
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(sdk.isInitialized());
    sdk.poll();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sdk.isInitialized());

    ScriptedSocialNetwork failing;
    failing.queueInitResult(false);
    // Starts as true, so the check below passes only if the callback really ran and saw the failed
    // init. The completion is called on failure too, and the flag is how a caller tells the
    // difference.
    bool initializedInCallback = true;
    failing.init([&] { initializedInCallback = failing.isInitialized(); }, [](bool) {});
    failing.poll();
    EXPECT_FALSE(initializedInCallback);
}

TEST(ScriptedSocialNetworkTest, HideEventsReachTheHideCallbackInOrder) {
    ScriptedSocialNetwork sdk;
    std::vector<bool> shown;
    // The hide callback is handed over with init and kept for later events. Its argument says
    // whether the game is shown, so false followed by true is a hide and a return.
    sdk.init([] {}, [&](bool isGameShown) { shown.push_back(isGameShown); });
    sdk.queueHide(false);
    sdk.queueHide(true);
    EXPECT_TRUE(shown.empty());
    sdk.poll();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(ScriptedSocialNetworkTest, OnlyASuccessfulLoginLogsThePlayerIn) {
    struct Case {
        const char* label;
        LoginResult result;
        bool loggedIn;
    };
    // A default result is neither cancelled nor an error, which makes it a success; only the user
    // id is filled in.
    LoginResult success;
    success.accessToken.userId = "p-1";
    const Case cases[] = {
        {"success", success, true},
        {"cancelled", engine::cancelledResult<LoginResult>(), false},
        {"error", engine::errorResult<LoginResult>("network down"), false},
    };
    for (const auto& c : cases) {
        ScriptedSocialNetwork sdk;
        sdk.queueLoginResult(c.result);
        std::optional<LoginResult> received;
        // No init comes first: the double does not insist on it, unlike LocalSocialNetwork, which
        // answers such a login with an error.
        sdk.logInWithReadPermissions({"public_profile", "email"},
                                     [&](const LoginResult& r) { received = r; });
        EXPECT_FALSE(received.has_value()) << c.label;
        EXPECT_FALSE(sdk.isLoggedIn()) << c.label;

        sdk.poll();
        ASSERT_TRUE(received.has_value()) << c.label;
        EXPECT_EQ(received->cancelled, c.result.cancelled) << c.label;
        EXPECT_EQ(received->error, c.result.error) << c.label;
        EXPECT_EQ(sdk.isLoggedIn(), c.loggedIn) << c.label;
    }
}

// The results are queued kind by kind and taken first in, first out, so the feed and link answers
// cannot be used up by the three invitations.
TEST(ScriptedSocialNetworkTest, EachKindTakesItsOwnPreparedResultsInOrder) {
    ScriptedSocialNetwork sdk;
    sdk.queueAppRequestResult(engine::invitedResult("a,b,c"));
    sdk.queueAppRequestResult(engine::cancelledResult<AppRequestResult>());
    sdk.queueAppRequestResult(AppRequestResult{}); // a success without "to"
    sdk.queueFeedShareResult(engine::errorResult<FeedShareResult>("day limit"));
    sdk.queueShareLinkResult(ShareLinkResult{});

    std::vector<AppRequestResult> invitations;
    std::vector<FeedShareResult> feeds;
    std::vector<ShareLinkResult> shares;
    for (int i = 0; i < 3; ++i) {
        sdk.appRequest({}, [&](const AppRequestResult& r) { invitations.push_back(r); });
    }
    sdk.feedShare({}, [&](const FeedShareResult& r) { feeds.push_back(r); });
    sdk.shareLink({}, [&](const ShareLinkResult& r) { shares.push_back(r); });
    // Three invitations, one feed post and one link are waiting; the single poll below answers all
    // five.
    EXPECT_EQ(sdk.pendingCallbacks(), 5u);
    sdk.poll();

    ASSERT_EQ(invitations.size(), 3u);
    EXPECT_EQ(invitations[0].resultDictionary.at("to"), "a,b,c");
    EXPECT_TRUE(invitations[1].cancelled);
    EXPECT_FALSE(invitations[2].cancelled);
    EXPECT_EQ(invitations[2].error, "");
    EXPECT_FALSE(invitations[2].resultDictionary.contains("to"));
    ASSERT_EQ(feeds.size(), 1u);
    EXPECT_EQ(feeds[0].error, "day limit");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].error, "");
}

// A forgotten preparation shows up as an error result and a log line naming the kind of request,
// instead of a callback that never comes.
TEST(ScriptedSocialNetworkTest, ARequestWithNothingPreparedAnswersWithAnError) {
    engine::LogCapture log;
    ScriptedSocialNetwork sdk;
    std::optional<FeedShareResult> received;
    sdk.feedShare({}, [&](const FeedShareResult& r) { received = r; });
    sdk.poll();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->error, ScriptedSocialNetwork::NO_RESULT_ERROR);
    EXPECT_TRUE(log.contains("no feed share result prepared"));
}

TEST(ScriptedSocialNetworkTest, EveryCallIsRecordedWithWhatWasPassed) {
    ScriptedSocialNetwork sdk;
    // Preparation, not a call by the game, so it is missing from the recorded list, which begins
    // with Init.
    sdk.setLoggedIn(true);
    sdk.init([] {}, [](bool) {});
    (void)sdk.isInitialized();
    sdk.activateApp();
    (void)sdk.isLoggedIn();
    // The callbacks are left empty and nothing is polled, because a call is recorded when it is
    // made and not when it is answered.
    sdk.logInWithReadPermissions({"public_profile", "email"}, {});
    engine::AppRequestParams request;
    request.message = "scratch for fun and points";
    request.title = "Are you lucky?";
    sdk.appRequest(request, {});
    engine::FeedShareParams feed;
    feed.link = "https://example.test/facebook/fizzgrove/shareGame.php";
    feed.linkCaption = "1111";
    sdk.feedShare(feed, {});
    engine::ShareLinkParams link;
    link.contentUrl = "https://example.test/facebook/fizzgrove/shareScore.php?points=750";
    sdk.shareLink(link, {});
    sdk.logOut();

    std::vector<SocialCallKind> kinds;
    for (const auto& call : sdk.calls()) {
        kinds.push_back(call.kind);
    }
    EXPECT_EQ(kinds,
              (std::vector<SocialCallKind>{
                  SocialCallKind::Init, SocialCallKind::IsInitialized, SocialCallKind::ActivateApp,
                  SocialCallKind::IsLoggedIn, SocialCallKind::LogIn, SocialCallKind::AppRequest,
                  SocialCallKind::FeedShare, SocialCallKind::ShareLink, SocialCallKind::LogOut}));
    EXPECT_EQ(sdk.last(SocialCallKind::LogIn).permissions,
              (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(sdk.last(SocialCallKind::AppRequest).appRequest.message,
              "scratch for fun and points");
    EXPECT_EQ(sdk.last(SocialCallKind::AppRequest).appRequest.title, "Are you lucky?");
    EXPECT_EQ(sdk.last(SocialCallKind::FeedShare).feedShare.link, feed.link);
    EXPECT_EQ(sdk.last(SocialCallKind::FeedShare).feedShare.linkCaption, "1111");
    EXPECT_EQ(sdk.last(SocialCallKind::ShareLink).shareLink.contentUrl, link.contentUrl);
    // logOut() took effect with no poll. This check is itself a recorded call, so the count below
    // is 2: one from the sequence above and this one.
    EXPECT_FALSE(sdk.isLoggedIn());
    EXPECT_EQ(sdk.count(SocialCallKind::IsLoggedIn), 2u);
    EXPECT_THROW((void)ScriptedSocialNetwork{}.last(SocialCallKind::LogIn), std::out_of_range);
}

// The callback is dropped, but the prepared login is still applied at the poll, so the state
// changes without anyone being told.
TEST(ScriptedSocialNetworkTest, DiscardedCallbacksNeverArrive) {
    ScriptedSocialNetwork sdk;
    sdk.queueLoginResult(LoginResult{});
    bool called = false;
    sdk.logInWithReadPermissions({}, [&](const LoginResult&) { called = true; });
    sdk.discardPendingCallbacks();
    sdk.poll();
    EXPECT_FALSE(called);
    EXPECT_TRUE(sdk.isLoggedIn()) << "the login itself still completed";
}

} // namespace
