// The local social network with a dialog host: what each dialog offers, what the player's
// choices give back, the hide callback around each dialog and dialogs whose screen went away.

#include "platform/services/LocalSocialNetwork.h"

#include "platform/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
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

const std::vector<std::string> READ_PERMISSIONS = {"public_profile", "email"};

// Keeps what each dialog was asked to show and lets the test answer it later, as a player would.
class FakeDialogHost final : public engine::SocialDialogHost {
public:
    // The ask returns with the dialog still open; nothing is answered until the test calls the
    // kept answer. This is what lets a test look at the service between the opening and the
    // player's choice.
    void askSignIn(engine::SignInRequest request, SignInAnswer answer) override {
        opened.push_back("sign in");
        signIn = std::move(request);
        signInAnswer = std::move(answer);
        // The lambda looks the answer up when it runs, so it cancels whichever dialog of this kind
        // was asked for last.
        cancelOpen = [this] { signInAnswer(std::nullopt); };
        // Throws last, after the request and the answer are kept, so a failed dialog is still
        // listed in `opened`.
        maybeThrow();
    }
    void askFriends(engine::FriendPickRequest request, FriendsAnswer answer) override {
        opened.push_back("friends");
        friends = std::move(request);
        friendsAnswer = std::move(answer);
        cancelOpen = [this] { friendsAnswer(std::nullopt); };
        maybeThrow();
    }
    void askConfirm(engine::ConfirmRequest request, ConfirmAnswer answer) override {
        opened.push_back("confirm");
        confirm = std::move(request);
        confirmAnswer = std::move(answer);
        // A confirmation has no empty answer; cancelling it is the same as saying no.
        cancelOpen = [this] { confirmAnswer(false); };
        maybeThrow();
    }
    // The screen the dialog stood on is gone: it answers as cancelled here.
    void poll() override {
        // No test calls this itself: it runs from the service's own poll. The exchange empties
        // cancelOpen before the call, so further polls do not cancel the same dialog again.
        if (screenGone && cancelOpen) {
            auto cancel = std::exchange(cancelOpen, {});
            cancel();
        }
    }

    // The kinds of dialog in the order they were asked for, which the tests compare to see what
    // opened and what did not.
    std::vector<std::string> opened;
    // The requests and answers below stay after a dialog is answered, until the next one of the
    // same kind replaces them. That lets a test answer twice or too late.
    std::optional<engine::SignInRequest> signIn;
    std::optional<engine::FriendPickRequest> friends;
    std::optional<engine::ConfirmRequest> confirm;
    SignInAnswer signInAnswer;
    FriendsAnswer friendsAnswer;
    ConfirmAnswer confirmAnswer;
    std::function<void()> cancelOpen;
    bool screenGone = false;
    bool throwOnAsk = false;

private:
    void maybeThrow() const {
        if (throwOnAsk) {
            throw std::runtime_error("no screen to draw on");
        }
    }
};

class LocalDialogsTest : public ::testing::Test {
protected:
    // A service with the fake host, initialised as the home scene does it.
    std::unique_ptr<LocalSocialNetwork> start() {
        // A second call uses the same folder and host, so it acts as a restart that finds what the
        // first service stored.
        auto service = std::make_unique<LocalSocialNetwork>(folder.path());
        service->setDialogHost(host);
        // The hide callback writes into the fixture, so a service must not outlive it. The tests
        // hold theirs in locals, which go first.
        service->init([] {}, [this](bool isGameShown) { shown.push_back(isGameShown); });
        service->poll();
        return service;
    }

    // Logs in through the dialog as "Zoe".
    void logIn(LocalSocialNetwork& service) {
        // The order every dialog here needs: the request is queued, a poll opens the dialog, the
        // test answers, and another poll hands the result over.
        service.logInWithReadPermissions(READ_PERMISSIONS, [](const LoginResult&) {});
        service.poll();
        ASSERT_TRUE(host->signInAnswer);
        host->signInAnswer(std::string("Zoe"));
        service.poll();
        ASSERT_TRUE(service.isLoggedIn());
        // The sign-in's own traces are removed, so a test sees only the dialogs and hide calls it
        // causes itself.
        shown.clear();
        host->opened.clear();
    }

    enginetest::TempDir folder;
    // Shared with the service, so the host and the answers it keeps are still there after a
    // service is gone.
    std::shared_ptr<FakeDialogHost> host = std::make_shared<FakeDialogHost>();
    std::vector<bool> shown; // what the hide callback heard, in order
};

TEST_F(LocalDialogsTest, SignInOffersTheStoredNameAndLogsInAsTheNameChosen) {
    auto service = start();
    std::optional<LoginResult> result;
    service->logInWithReadPermissions(READ_PERMISSIONS, [&](const LoginResult& r) { result = r; });
    EXPECT_TRUE(host->opened.empty()) << "the dialog opens at a poll, not inside the call";

    service->poll();
    ASSERT_EQ(host->opened, std::vector<std::string>{"sign in"});
    // The name offered while the folder holds no other one.
    EXPECT_EQ(host->signIn->name, "Player");
    EXPECT_EQ(host->signIn->permissions, READ_PERMISSIONS);
    EXPECT_FALSE(result.has_value());

    // The spaces around the name are to be dropped: "  Zoe " logs in as "Zoe".
    host->signInAnswer(std::string("  Zoe "));
    EXPECT_FALSE(result.has_value()) << "the answer reaches the game only at a poll";
    service->poll();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->cancelled);
    EXPECT_EQ(result->error, "");
    EXPECT_EQ(result->playerName, "Zoe");
    EXPECT_EQ(result->accessToken.permissions, READ_PERMISSIONS);
    EXPECT_TRUE(service->isLoggedIn());

    // The chosen name is the one offered next time, also after a restart.
    service->logOut();
    // The first service is gone before the second starts, so the name can only come from the
    // folder. The log-out comes first because a player still logged in would not be asked.
    service.reset();
    auto restarted = start();
    restarted->logInWithReadPermissions(READ_PERMISSIONS, [](const LoginResult&) {});
    restarted->poll();
    ASSERT_TRUE(host->signIn.has_value());
    // The first dialog's request held "Player", so "Zoe" shows that a new dialog replaced it.
    EXPECT_EQ(host->signIn->name, "Zoe");
}

TEST_F(LocalDialogsTest, ACancelledOrBlankSignIn) {
    struct Case {
        const char* label;
        std::optional<std::string> answer;
        bool loggedIn;
        std::string name;
    };
    // No answer and an empty answer differ: without a name the login is cancelled, while a name of
    // nothing but blanks is a login that leaves the stored name alone.
    const Case cases[] = {
        {"cancelled", std::nullopt, false, "Player"},
        {"a blank name keeps the old one", std::string(" \t "), true, "Player"},
    };
    for (const auto& c : cases) {
        // A folder for each case, so a name or login stored by one cannot reach the next. The host
        // is shared and takes a new request each time.
        enginetest::TempDir caseFolder;
        LocalSocialNetwork service(caseFolder.path());
        service.setDialogHost(host);
        service.init([] {}, [](bool) {});
        service.poll();
        std::optional<LoginResult> result;
        service.logInWithReadPermissions(READ_PERMISSIONS,
                                         [&](const LoginResult& r) { result = r; });
        service.poll();
        host->signInAnswer(c.answer);
        service.poll();
        ASSERT_TRUE(result.has_value()) << c.label;
        EXPECT_EQ(result->cancelled, !c.loggedIn) << c.label;
        EXPECT_EQ(result->error, "") << c.label;
        EXPECT_EQ(service.isLoggedIn(), c.loggedIn) << c.label;
        EXPECT_EQ(service.playerName(), c.name) << c.label;
    }
}

TEST_F(LocalDialogsTest, AnAlreadyLoggedInPlayerIsNotAskedAgain) {
    auto service = start();
    logIn(*service);
    std::optional<LoginResult> result;
    service->logInWithReadPermissions(READ_PERMISSIONS, [&](const LoginResult& r) { result = r; });
    // One poll is enough, as there is no dialog to wait for. The game is not hidden either, so
    // `shown` stays empty.
    service->poll();
    EXPECT_TRUE(host->opened.empty());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->cancelled);
    EXPECT_TRUE(shown.empty());
}

TEST_F(LocalDialogsTest, TheInvitationDialogListsTheFriendsAndInvitesThoseTicked) {
    auto service = start();
    logIn(*service);
    AppRequestParams params;
    params.message = "scratch for fun and points";
    params.title = "Are you lucky?";

    struct Case {
        const char* label;
        std::optional<std::vector<std::string>> picked;
        bool cancelled;
        std::string to;
    };
    // The ids come back in the order of the list offered, not in the order ticked: 4 then 2 gives
    // "2,4". An id that was not offered is dropped without failing the rest, and an empty choice
    // counts as cancelling.
    const Case cases[] = {
        {"two friends", std::vector<std::string>{"local-friend-4", "local-friend-2"}, false,
         "local-friend-2,local-friend-4"},
        {"one friend", std::vector<std::string>{"local-friend-5"}, false, "local-friend-5"},
        {"a stranger among them is left out",
         std::vector<std::string>{"stranger", "local-friend-1"}, false, "local-friend-1"},
        {"cancelled", std::nullopt, true, ""},
        {"nobody ticked", std::vector<std::string>{}, true, ""},
    };
    // A running total over the cases: the three that send bring it to 3, and the cancelled ones
    // must leave it there.
    std::size_t invitations = 0;
    for (const auto& c : cases) {
        std::optional<AppRequestResult> result;
        service->appRequest(params, [&](const AppRequestResult& r) { result = r; });
        service->poll();
        ASSERT_TRUE(host->friends.has_value()) << c.label;
        EXPECT_EQ(host->friends->title, "Are you lucky?") << c.label;
        EXPECT_EQ(host->friends->message, "scratch for fun and points") << c.label;
        ASSERT_EQ(host->friends->friends.size(), 5u) << c.label;
        EXPECT_EQ(host->friends->friends[0].name, "Alex") << c.label;
        EXPECT_TRUE(host->friends->preselected.empty()) << c.label;

        host->friendsAnswer(c.picked);
        service->poll();
        ASSERT_TRUE(result.has_value()) << c.label;
        EXPECT_EQ(result->cancelled, c.cancelled) << c.label;
        EXPECT_EQ(result->error, "") << c.label;
        if (c.cancelled) {
            // A cancelled request has no "to" entry at all, rather than an empty one.
            EXPECT_FALSE(result->resultDictionary.contains("to")) << c.label;
        } else {
            EXPECT_EQ(result->resultDictionary.at("to"), c.to) << c.label;
            ++invitations;
        }
        EXPECT_EQ(service->invitations().size(), invitations) << c.label;
    }
}

TEST_F(LocalDialogsTest, TheInvitationDialogFollowsTheRequestsOwnChoices) {
    auto service = start();
    logIn(*service);
    AppRequestParams params;
    // Named recipients narrow the list and start out ticked, and an exclusion wins over them: 3
    // and 1 without 1 leaves friend 3 as the only one offered.
    params.to = {"local-friend-3", "local-friend-1"};
    params.excludeIds = {"local-friend-1"};
    service->appRequest(params, [](const AppRequestResult&) {});
    service->poll();
    ASSERT_TRUE(host->friends.has_value());
    ASSERT_EQ(host->friends->friends.size(), 1u);
    EXPECT_EQ(host->friends->friends[0].id, "local-friend-3");
    EXPECT_EQ(host->friends->preselected, std::vector<std::string>{"local-friend-3"});
    // Dialogs open one at a time, so this one has to end before the next request can show its own.
    host->friendsAnswer(std::nullopt);
    service->poll();

    // More ticked than the request allows: the first ones in the list go.
    AppRequestParams capped;
    capped.maxRecipients = 2;
    std::optional<AppRequestResult> result;
    service->appRequest(capped, [&](const AppRequestResult& r) { result = r; });
    service->poll();
    EXPECT_EQ(host->friends->maxSelected, 2);
    // Three are ticked where two are allowed. In list order they are 2, 3 and 5, so 2 and 3 are
    // invited and 5, although ticked first, is not.
    host->friendsAnswer(
        std::vector<std::string>{"local-friend-5", "local-friend-3", "local-friend-2"});
    service->poll();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->resultDictionary.at("to"), "local-friend-2,local-friend-3");
}

TEST_F(LocalDialogsTest, PostsAndSharesAreConfirmedOrCancelledInTheirDialog) {
    auto service = start();
    logIn(*service);
    FeedShareParams feed;
    feed.link = "https://share.example/facebook/fizzgrove/shareGame.php";
    feed.linkName = "Fizzgrove - scratch for fun and points";
    ShareLinkParams link;
    link.contentUrl = "https://share.example/facebook/fizzgrove/shareScore.php?points=750";

    // The round that confirms comes first, so the two posts counted at the end are both from it
    // and the cancelled round must add none.
    for (const bool confirm : {true, false}) {
        std::optional<FeedShareResult> posted;
        service->feedShare(feed, [&](const FeedShareResult& r) { posted = r; });
        service->poll();
        ASSERT_TRUE(host->confirm.has_value());
        EXPECT_EQ(host->confirm->text, "Post this link to your wall?");
        EXPECT_EQ(host->confirm->linkTitle, feed.linkName);
        EXPECT_EQ(host->confirm->link, feed.link);
        EXPECT_EQ(host->confirm->confirmLabel, "Post");
        host->confirmAnswer(confirm);
        service->poll();
        ASSERT_TRUE(posted.has_value());
        EXPECT_EQ(posted->cancelled, !confirm);
        EXPECT_EQ(posted->error, "");
        // A post id is given exactly when the post was made, so a caller can tell the two outcomes
        // apart by it.
        EXPECT_EQ(posted->postId.empty(), !confirm);

        std::optional<ShareLinkResult> shared;
        // Uses the same kind of dialog as the wall post, so the host's request is now the one for
        // this link.
        service->shareLink(link, [&](const ShareLinkResult& r) { shared = r; });
        service->poll();
        EXPECT_EQ(host->confirm->link, link.contentUrl);
        EXPECT_EQ(host->confirm->linkTitle, "") << "an untitled link is shown as its address";
        EXPECT_FALSE(host->confirm->text.empty()) << "an untitled link still gets a question";
        EXPECT_EQ(host->confirm->confirmLabel, "Share");
        host->confirmAnswer(confirm);
        service->poll();
        ASSERT_TRUE(shared.has_value());
        EXPECT_EQ(shared->cancelled, !confirm);
        EXPECT_EQ(shared->postId.empty(), !confirm);
    }
    ASSERT_EQ(service->posts().size(), 2u);
    EXPECT_EQ(service->posts()[0].kind, "feed");
    EXPECT_EQ(service->posts()[1].kind, "link");
}

TEST_F(LocalDialogsTest, TheGameIsHiddenWhileADialogIsOpen) {
    auto service = start();
    // The expectation inside runs during the poll that delivers the result, which fixes the order
    // within that poll: first the hide callback with true, then the result.
    service->logInWithReadPermissions(READ_PERMISSIONS, [&](const LoginResult&) {
        // The game hears of the result once it is shown again.
        EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    });
    EXPECT_TRUE(shown.empty());
    service->poll();
    EXPECT_EQ(shown, std::vector<bool>{false});
    // Polling while the dialog stands open must not report the game hidden a second time.
    service->poll();
    EXPECT_EQ(shown, std::vector<bool>{false}) << "still open";
    host->signInAnswer(std::string("Zoe"));
    // The answer alone changes nothing the game can see; the dialog is closed for it at the next
    // poll.
    EXPECT_EQ(shown, std::vector<bool>{false});
    service->poll();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(LocalDialogsTest, RequestsThatCannotBeServedAnswerWithoutADialog) {
    // Nobody logs in here, and that is what makes both requests fail: the same empty requests open
    // their dialogs for a logged-in player in the next test. Both errors arrive in one poll and
    // the game is not hidden.
    auto service = start();
    std::optional<AppRequestResult> invitation;
    service->appRequest({}, [&](const AppRequestResult& r) { invitation = r; });
    std::optional<FeedShareResult> post;
    service->feedShare({}, [&](const FeedShareResult& r) { post = r; });
    service->poll();
    ASSERT_TRUE(invitation.has_value() && post.has_value());
    EXPECT_FALSE(invitation->error.empty());
    EXPECT_FALSE(post->error.empty());
    EXPECT_TRUE(host->opened.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(LocalDialogsTest, DialogsOpenOneAtATime) {
    auto service = start();
    logIn(*service);
    std::vector<std::string> results;
    service->feedShare({}, [&](const FeedShareResult& r) {
        results.push_back(r.cancelled ? "post cancelled" : "posted");
    });
    service->appRequest({}, [&](const AppRequestResult& r) {
        results.push_back(r.cancelled ? "invite cancelled" : "invited");
    });
    // Both requests are waiting, but only the first gets its dialog; the second has to wait until
    // that one is answered.
    service->poll();
    EXPECT_EQ(host->opened, std::vector<std::string>{"confirm"});

    host->confirmAnswer(true);
    // This one poll does three things in turn: it shows the game again, gives the first result and
    // opens the second dialog. So the game hears false, true, false, true instead of staying
    // hidden from one dialog to the next.
    service->poll();
    EXPECT_EQ(results, std::vector<std::string>{"posted"});
    EXPECT_EQ(host->opened, (std::vector<std::string>{"confirm", "friends"}));
    host->friendsAnswer(std::nullopt);
    service->poll();
    EXPECT_EQ(results, (std::vector<std::string>{"posted", "invite cancelled"}));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

TEST_F(LocalDialogsTest, ADialogWhoseScreenWentAwayEndsCancelledAndShowsTheGame) {
    auto service = start();
    logIn(*service);
    std::optional<ShareLinkResult> result;
    service->shareLink({}, [&](const ShareLinkResult& r) { result = r; });
    service->poll();
    ASSERT_EQ(shown, std::vector<bool>{false});

    // The test gives no answer. The service polls the host, the host cancels, and the result comes
    // out of that same poll, so a game whose dialog lost its screen does not stay hidden.
    host->screenGone = true;
    service->poll();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cancelled);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_TRUE(service->posts().empty());
}

TEST_F(LocalDialogsTest, DiscardedCallbacksReachNoDialogNorTheGame) {
    auto service = start();
    logIn(*service);
    // Three requests are caught at different stages: the wall post has its dialog open, the
    // invitation waits behind it, and the link share below has not seen a poll yet. None of them
    // may raise this count.
    int results = 0;
    service->feedShare({}, [&](const FeedShareResult&) { ++results; });
    service->appRequest({}, [&](const AppRequestResult&) { ++results; });
    service->poll();
    ASSERT_EQ(host->opened, std::vector<std::string>{"confirm"});
    // The scene that asked ends: the open dialog's result goes nowhere, the waiting one never
    // shows, and a request not yet settled shows none either.
    service->shareLink({}, [&](const ShareLinkResult&) { ++results; });
    service->discardPendingCallbacks();
    EXPECT_EQ(host->opened, std::vector<std::string>{"confirm"});

    // Discarding does not take the dialog off the screen. The player still answers it, and that
    // answer brings the game back although no one hears the result.
    host->confirmAnswer(true);
    service->poll();
    // A second poll gives a waiting dialog that was wrongly kept the chance to open and be
    // noticed.
    service->poll();
    EXPECT_EQ(results, 0);
    EXPECT_EQ(host->opened, std::vector<std::string>{"confirm"});
    EXPECT_EQ(shown, (std::vector<bool>{false, true})) << "the game is shown again";
    EXPECT_TRUE(service->invitations().empty());

    // Later requests have their dialogs again.
    service->feedShare({}, [&](const FeedShareResult&) { ++results; });
    service->poll();
    host->confirmAnswer(true);
    service->poll();
    EXPECT_EQ(results, 1);
}

TEST_F(LocalDialogsTest, AHostThatCannotShowADialogEndsItCancelled) {
    auto service = start();
    // The exception is thrown out of the host inside the service's poll. It has to stop there, be
    // logged with its text and end the login as cancelled.
    host->throwOnAsk = true;
    engine::LogCapture log;
    std::optional<LoginResult> result;
    service->logInWithReadPermissions(READ_PERMISSIONS, [&](const LoginResult& r) { result = r; });
    service->poll();
    // The first poll asks the host and fails; the second leaves room for the cancelled result to
    // arrive.
    service->poll();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cancelled);
    EXPECT_FALSE(service->isLoggedIn());
    // The game was hidden for a dialog that did not appear, so it has to be shown again all the
    // same.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_TRUE(log.contains("no screen to draw on"));
}

TEST_F(LocalDialogsTest, OnlyTheFirstAnswerCountsAndLateAnswersFindNothing) {
    auto service = start();
    logIn(*service);
    int results = 0;
    service->feedShare({}, [&](const FeedShareResult&) { ++results; });
    service->poll();
    // Both answers come before the next poll. The one stored post shows that the first, a yes, was
    // taken and the no after it ignored.
    host->confirmAnswer(true);
    host->confirmAnswer(false);
    service->poll();
    service->poll();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(service->posts().size(), 1u);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));

    // A dialog still open when the service goes: its answer must not reach the dead service.
    service->feedShare({}, [&](const FeedShareResult&) { ++results; });
    service->poll();
    // The host outlives the service and still holds the answer function, so calling it below must
    // neither touch the destroyed service nor report to the game; the count stays at 1.
    service.reset();
    host->confirmAnswer(true);
    EXPECT_EQ(results, 1);
}

} // namespace
