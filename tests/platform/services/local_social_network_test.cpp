/*
 * Pins down a social network service that keeps its login, friends, invitations and posts in a
 * data folder. A request queues its answer and poll() delivers it, so the fixture's helpers pair
 * each request with a poll and return the result. Order matters: init and a poll come first, then
 * a login, and only then are invitations and posts accepted. Several tests build a second service
 * on the same folder, which stands for a restart and shows what was saved.
 */
#include "platform/services/LocalSocialNetwork.h"

#include "platform/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::AppRequestParams;
using engine::AppRequestResult;
using engine::FeedShareParams;
using engine::FeedShareResult;
using engine::LocalSocialNetwork;
using engine::LoginResult;
using engine::ShareLinkParams;
using engine::ShareLinkResult;

// Also compared element by element with the permissions on the token, so the order counts as well
// as the content.
const std::vector<std::string> READ_PERMISSIONS = {"public_profile", "email"};

class LocalSocialNetworkTest : public ::testing::Test {
protected:
    // A service on the test's data folder, initialised as the home scene does it.
    std::unique_ptr<LocalSocialNetwork> start(engine::LocalSocialNetworkOptions options = {}) {
        // A new service is built on the same folder at each call, so calling start() twice in one
        // test acts as a restart.
        auto service = std::make_unique<LocalSocialNetwork>(folder.path(), std::move(options));
        service->init([] {}, [](bool) {});
        // Init completes only at a poll. Without this one the service would still be uninitialised
        // and a login would answer with an error.
        service->poll();
        return service;
    }

    // The callback writes to a local variable by reference, so the answer has to arrive during the
    // poll made here; a later one would write to a variable that is gone. It also means no other
    // request's answer should be waiting when this is called, or the same poll delivers that too.
    LoginResult logIn(LocalSocialNetwork& service) {
        std::optional<LoginResult> result;
        service.logInWithReadPermissions(READ_PERMISSIONS,
                                         [&](const LoginResult& r) { result = r; });
        service.poll();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return one. The fallback below then gives the test a default result instead of reading
        // an empty optional.
        EXPECT_TRUE(result.has_value());
        return result.value_or(LoginResult{});
    }

    // Does not log in by itself, so a test can also use it to see an invitation refused. Default
    // params name no recipients, which invites every friend.
    AppRequestResult invite(LocalSocialNetwork& service, AppRequestParams params) {
        std::optional<AppRequestResult> result;
        service.appRequest(std::move(params), [&](const AppRequestResult& r) { result = r; });
        service.poll();
        EXPECT_TRUE(result.has_value());
        return result.value_or(AppRequestResult{});
    }

    // Works as invite() does and leaves the login to the caller. Default params are accepted as a
    // post, which is enough where only ids and counts matter.
    FeedShareResult post(LocalSocialNetwork& service, FeedShareParams params) {
        std::optional<FeedShareResult> result;
        service.feedShare(std::move(params), [&](const FeedShareResult& r) { result = r; });
        service.poll();
        EXPECT_TRUE(result.has_value());
        return result.value_or(FeedShareResult{});
    }

    // Shared by the services of one test. GoogleTest builds a new fixture for each test, so saved
    // state does not pass from one test to another.
    enginetest::TempDir folder;
};

// The completion must wait for the poll and must run once only, even when more polls follow.
TEST_F(LocalSocialNetworkTest, InitAnswersAtThePollNotInsideTheCall) {
    LocalSocialNetwork service(folder.path());
    int completions = 0;
    bool initializedInCallback = false;
    service.init(
        [&] {
            ++completions;
            // Read inside the callback, since code that reacts to the completion will want to use
            // the service at once: the flag has to be set before the callback runs.
            initializedInCallback = service.isInitialized();
        },
        [](bool) {});
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(service.isInitialized());

    service.poll();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(initializedInCallback);
    service.poll();
    EXPECT_EQ(completions, 1);
}

// The two directions differ: a login changes the state at the next poll, while a logout changes it
// before logOut() returns and clears the permissions too.
TEST_F(LocalSocialNetworkTest, LoginSucceedsAtThePollAndLogoutIsImmediate) {
    auto service = start();
    int calls = 0;
    LoginResult result;
    service->logInWithReadPermissions(READ_PERMISSIONS, [&](const LoginResult& r) {
        ++calls;
        result = r;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(service->isLoggedIn());

    service->poll();
    ASSERT_EQ(calls, 1);
    // Success is the combination of not cancelled and an empty error, so both are checked.
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.accessToken.userId, "local-player");
    EXPECT_EQ(result.playerName, "Player");
    EXPECT_FALSE(result.accessToken.tokenString.empty());
    EXPECT_EQ(result.accessToken.permissions, READ_PERMISSIONS);
    EXPECT_TRUE(service->isLoggedIn());

    service->logOut();
    EXPECT_FALSE(service->isLoggedIn());
    EXPECT_TRUE(service->permissions().empty());
}

// Three services in turn use one folder: the first logs in, the second finds that login and logs
// out, the third finds the logout.
TEST_F(LocalSocialNetworkTest, TheLoginSurvivesARestartAndSoDoesTheLogout) {
    std::string token;
    {
        auto service = start();
        token = logIn(*service).accessToken.tokenString;
    }
    {
        // Built by hand instead of with start(), so that the state before init can be seen.
        LocalSocialNetwork restarted(folder.path());
        EXPECT_FALSE(restarted.isLoggedIn()) << "an SDK reports no login before it is initialised";
        restarted.init([] {}, [](bool) {});
        restarted.poll();
        EXPECT_TRUE(restarted.isLoggedIn());
        // Logging in while already logged in must hand back the saved token, not make a new one.
        EXPECT_EQ(logIn(restarted).accessToken.tokenString, token);
        restarted.logOut();
    }
    auto again = start();
    EXPECT_FALSE(again->isLoggedIn());
}

TEST_F(LocalSocialNetworkTest, TheTokenNeverReachesTheLog) {
    // Created ahead of the services, so that what they log from their start onwards can be
    // searched.
    engine::LogCapture log;
    std::string token;
    {
        auto service = start();
        token = logIn(*service).accessToken.tokenString;
        post(*service, {});
    }
    auto restarted = start();
    logIn(*restarted);
    restarted->logOut();

    // With an empty token the searches below would prove nothing about a real one.
    ASSERT_FALSE(token.empty());
    EXPECT_FALSE(log.contains(token));
    // The last 12 characters are looked for on their own, which also catches a log line that
    // shortens the token.
    EXPECT_FALSE(log.contains(token.substr(token.size() - 12)));
    // Shows that the capture does receive the service's lines; otherwise the two checks above
    // could pass on an empty log.
    EXPECT_TRUE(log.contains("logged in as local-player"));
}

// A request that comes too early is still answered at the poll, with an error, so a caller waiting
// for its callback is not left hanging.
TEST_F(LocalSocialNetworkTest, RequestsThatCannotBeServedAnswerWithAnError) {
    LocalSocialNetwork uninitialised(folder.path());
    std::optional<LoginResult> login;
    uninitialised.logInWithReadPermissions(READ_PERMISSIONS,
                                           [&](const LoginResult& r) { login = r; });
    uninitialised.poll();
    ASSERT_TRUE(login.has_value());
    EXPECT_FALSE(login->error.empty());
    EXPECT_FALSE(uninitialised.isLoggedIn());

    auto loggedOut = start();
    const auto invitation = invite(*loggedOut, {});
    EXPECT_FALSE(invitation.error.empty());
    EXPECT_FALSE(invitation.resultDictionary.contains("to"));
    const auto feed = post(*loggedOut, {});
    EXPECT_FALSE(feed.error.empty());
    EXPECT_EQ(feed.postId, "");
    // A refused request must leave no record behind.
    EXPECT_TRUE(loggedOut->invitations().empty());
    EXPECT_TRUE(loggedOut->posts().empty());
}

TEST_F(LocalSocialNetworkTest, AnInvitationWithoutRecipientsInvitesTheWholeFriendList) {
    auto service = start();
    logIn(*service);
    AppRequestParams params;
    params.message = "scratch for fun and points";
    params.title = "Are you lucky?";

    const auto result = invite(*service, params);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.error, "");
    // The recipients come back as one string of ids joined by commas, in the order of the friend
    // list.
    EXPECT_EQ(result.resultDictionary.at("to"),
              "local-friend-1,local-friend-2,local-friend-3,local-friend-4,local-friend-5");
    EXPECT_EQ(result.resultDictionary.at("request"), "request-1");
    ASSERT_EQ(service->invitations().size(), 1u);
    EXPECT_EQ(service->invitations()[0].message, "scratch for fun and points");
    EXPECT_EQ(service->invitations()[0].title, "Are you lucky?");
    EXPECT_EQ(service->invitations()[0].to.size(), 5u);
}

// The recipients start from the named ids, or from the whole friend list if none are named.
// Repeats and excluded ids drop out, and a maximum keeps the first ones.
TEST_F(LocalSocialNetworkTest, InvitationRecipientsFollowTheRequest) {
    struct Case {
        const char* label;
        std::vector<std::string> to;
        std::vector<std::string> excludeIds;
        // No value means no limit. That is not the same as 0, which leaves nobody to invite and is
        // an error.
        std::optional<int> maxRecipients;
        std::string expectedTo; // empty: an error is expected
    };
    // One unknown id refuses the whole request: "a stranger" also names local-friend-1, yet nobody
    // is invited.
    const Case cases[] = {
        {"named friends",
         {"local-friend-2", "local-friend-4"},
         {},
         {},
         "local-friend-2,local-friend-4"},
        {"a friend named twice", {"local-friend-3", "local-friend-3"}, {}, {}, "local-friend-3"},
        {"exclusions",
         {},
         {"local-friend-1", "local-friend-5"},
         {},
         "local-friend-2,local-friend-3,local-friend-4"},
        {"a maximum", {}, {}, 2, "local-friend-1,local-friend-2"},
        {"everyone excluded", {"local-friend-1"}, {"local-friend-1"}, {}, ""},
        {"a stranger", {"local-friend-1", "stranger"}, {}, {}, ""},
        {"a maximum of zero", {}, {}, 0, ""},
    };
    auto service = start();
    logIn(*service);
    for (const auto& c : cases) {
        AppRequestParams params;
        params.to = c.to;
        params.excludeIds = c.excludeIds;
        params.maxRecipients = c.maxRecipients;
        const auto result = invite(*service, params);
        if (c.expectedTo.empty()) {
            EXPECT_FALSE(result.error.empty()) << c.label;
            EXPECT_FALSE(result.resultDictionary.contains("to")) << c.label;
        } else {
            EXPECT_EQ(result.error, "") << c.label;
            EXPECT_EQ(result.resultDictionary.at("to"), c.expectedTo) << c.label;
        }
    }
    // All cases ran on one service, so its records add up: the four cases with recipients are kept
    // and the three refused ones are not.
    EXPECT_EQ(service->invitations().size(), 4u);
}

// Feed posts and shared links draw on one counter, so the feed post gets local-player_1 and the
// link after it local-player_2.
TEST_F(LocalSocialNetworkTest, PostsGetTheirOwnIdsAndKeepWhatWasPosted) {
    auto service = start();
    logIn(*service);
    FeedShareParams feed;
    feed.link = "https://example.test/facebook/fizzgrove/shareGame.php";
    feed.linkName = "Fizzgrove - scratch for fun and points";
    feed.linkCaption = "1111";
    feed.linkDescription = "2222";
    const auto first = post(*service, feed);
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.postId, "local-player_1");

    std::optional<ShareLinkResult> shared;
    ShareLinkParams link;
    link.contentUrl = "https://example.test/facebook/fizzgrove/shareScore.php?points=750";
    service->shareLink(link, [&](const ShareLinkResult& r) { shared = r; });
    service->poll();
    ASSERT_TRUE(shared.has_value());
    EXPECT_FALSE(shared->cancelled);
    EXPECT_EQ(shared->postId, "local-player_2");

    ASSERT_EQ(service->posts().size(), 2u);
    EXPECT_EQ(service->posts()[0].kind, "feed");
    EXPECT_EQ(service->posts()[0].name, "Fizzgrove - scratch for fun and points");
    EXPECT_EQ(service->posts()[0].caption, "1111");
    EXPECT_EQ(service->posts()[1].kind, "link");
    EXPECT_EQ(service->posts()[1].link, link.contentUrl);
}

TEST_F(LocalSocialNetworkTest, InvitationsAndPostsSurviveARestartAndIdsKeepCounting) {
    {
        auto service = start();
        logIn(*service);
        invite(*service, {});
        post(*service, {});
    }
    auto restarted = start();
    EXPECT_EQ(restarted->invitations().size(), 1u);
    EXPECT_EQ(restarted->posts().size(), 1u);
    // The counters are read back from the folder, and requests and posts count separately: one of
    // each was made before the restart, so both go on at 2.
    EXPECT_EQ(invite(*restarted, {}).resultDictionary.at("request"), "request-2");
    EXPECT_EQ(post(*restarted, {}).postId, "local-player_2");
}

// With room for 2 records, the third post pushes out the first. Ids come from a running counter
// and not from the number of records kept, so the list holds 2 and 3.
TEST_F(LocalSocialNetworkTest, OnlyTheNewestRecordsAreKeptButIdsNeverRepeat) {
    engine::LocalSocialNetworkOptions options;
    options.keptRecords = 2;
    auto service = start(options);
    logIn(*service);
    for (int i = 0; i < 3; ++i) {
        post(*service, {});
    }
    ASSERT_EQ(service->posts().size(), 2u);
    EXPECT_EQ(service->posts()[0].postId, "local-player_2");
    EXPECT_EQ(service->posts()[1].postId, "local-player_3");
}

TEST_F(LocalSocialNetworkTest, ACallbackThatAsksAgainIsAnsweredAtALaterPoll) {
    auto service = start();
    bool loggedInDuringCallback = false;
    int invitations = 0;
    service->logInWithReadPermissions(READ_PERMISSIONS, [&](const LoginResult&) {
        loggedInDuringCallback = service->isLoggedIn();
        // Asked while poll() is delivering, so it waits for the next poll. Otherwise a callback
        // that asks again each time could keep a single poll running for ever.
        service->appRequest({}, [&](const AppRequestResult&) { ++invitations; });
    });
    service->poll();
    EXPECT_TRUE(loggedInDuringCallback);
    EXPECT_EQ(invitations, 0);
    service->poll();
    EXPECT_EQ(invitations, 1);
}

// Discarding drops only the callback. The request itself is carried out, so the post is recorded
// though nobody is told.
TEST_F(LocalSocialNetworkTest, DiscardedCallbacksStillCompleteTheirRequests) {
    auto service = start();
    logIn(*service);
    bool called = false;
    service->feedShare({}, [&](const FeedShareResult&) { called = true; });
    service->discardPendingCallbacks();
    service->poll();
    EXPECT_FALSE(called);
    EXPECT_EQ(service->posts().size(), 1u);
}

TEST_F(LocalSocialNetworkTest, AFriendListInTheDataFolderIsUsed) {
    // Written before start(), so that the service finds the list when it loads. The other keys are
    // left out, which must not make the file a bad one.
    folder.write(
        LocalSocialNetwork::STATE_FILE_NAME,
        R"({"friends": [{"id": "f-7", "name": "Eleni"}, {"id": "f-9", "name": "Kostas"}]})");
    auto service = start();
    logIn(*service);
    EXPECT_EQ(invite(*service, {}).resultDictionary.at("to"), "f-7,f-9");
}

TEST_F(LocalSocialNetworkTest, ABadStateFileIsSetAsideAndTheServiceStartsFresh) {
    // In turn: broken JSON, a wrong type, a friend id with a comma, which would read as two ids in
    // the joined "to" string, a post lacking fields, a negative counter, and a top level that is
    // no object.
    const std::string cases[] = {
        "{ this is not json",
        R"({"loggedIn": "yes"})",
        R"({"friends": [{"id": "a,b", "name": "Two in one"}]})",
        R"({"posts": [{"kind": "feed"}]})",
        R"({"nextPost": -3})",
        R"(["not", "an", "object"])",
    };
    for (const auto& content : cases) {
        // A folder for each case, so that neither the .bad file nor the fresh state of one case
        // reaches the next.
        enginetest::TempDir caseFolder;
        caseFolder.write(LocalSocialNetwork::STATE_FILE_NAME, content);
        engine::LogCapture log;
        LocalSocialNetwork service(caseFolder.path());
        service.init([] {}, [](bool) {});
        service.poll();

        EXPECT_FALSE(service.isLoggedIn()) << content;
        // Five is the built-in friend list. The case that lists one friend shows that a bad file
        // is dropped whole, not used in part.
        EXPECT_EQ(service.friends().size(), 5u) << content;
        EXPECT_TRUE(service.posts().empty()) << content;
        // The rejected content is kept unchanged under a second name, so nothing the player had is
        // lost.
        EXPECT_EQ(caseFolder.read(std::string(LocalSocialNetwork::STATE_FILE_NAME) + ".bad"),
                  content);
        ASSERT_FALSE(log.lines().empty()) << content;
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error) << content;

        // The fresh state is written to a new, good file.
        service.activateApp();
        LocalSocialNetwork restarted(caseFolder.path());
        // Read without init(): unlike the login, the activation count is there as soon as the
        // service is built.
        EXPECT_EQ(restarted.activations(), 1) << content;
    }
}

TEST_F(LocalSocialNetworkTest, OddTextRoundTripsThroughTheStateFile) {
    // Covers what JSON has to escape (quotes, backslashes, line breaks, tabs), UTF-8 sequences of
    // two and four bytes, and a text of 20000 characters.
    const std::string odd[] = {
        R"(say "cheese" \o/)",
        "emoji \xF0\x9F\x8E\x89\xF0\x9F\x8D\x80, accents \xC3\xA9\xC3\xA8",
        "line one\nline two\ttabbed",
        std::string(20000, 'w'),
    };
    engine::LocalSocialNetworkOptions options;
    options.playerName = odd[1];
    {
        auto service = start(options);
        logIn(*service);
        for (const auto& text : odd) {
            FeedShareParams feed;
            feed.linkName = text;
            feed.linkDescription = text;
            post(*service, feed);
            AppRequestParams request;
            request.message = text;
            request.data = text;
            invite(*service, request);
        }
    }
    // Started with default options, so the odd player name can only come from the state file,
    // which therefore wins over the default.
    auto restarted = start();
    EXPECT_EQ(restarted->playerName(), odd[1]);
    // ASSERT, because the loop below indexes both lists up to this size.
    ASSERT_EQ(restarted->posts().size(), std::size(odd));
    ASSERT_EQ(restarted->invitations().size(), std::size(odd));
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        EXPECT_EQ(restarted->posts()[i].name, odd[i]);
        EXPECT_EQ(restarted->posts()[i].description, odd[i]);
        EXPECT_EQ(restarted->invitations()[i].message, odd[i]);
        EXPECT_EQ(restarted->invitations()[i].data, odd[i]);
    }
}

} // namespace
