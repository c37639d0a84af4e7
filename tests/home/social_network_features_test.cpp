/*
 * Drives the get-points panel of the home screen (login, invitations, wall posts) with queued
 * social network answers and checks what the player is told, paid and shown. A typical test seeds
 * a player, starts the home scene, queues an answer, presses a panel button and runs a frame so
 * that the answer arrives. The outcome is then compared across the controller's in-memory balance,
 * the settings and log tables and the points text, which have to agree. Tests that loop over cases
 * share one fixture object, so a round begins by resetting the state it depends on.
 */
#include "HomeFixture.h"

#include "platform/ui/Button.h"
#include "ui/Toast.h"

namespace {

using engine::AppRequestResult;
using engine::FeedShareResult;
using engine::LoginResult;
using engine::SocialCallKind;

// Full scene paths, as object(), text() and tap() take them. Moving or renaming one of these
// objects in the scene means changing its path here too.
const std::string PANEL = "Canvas/GetPointsPanel";
const std::string LOGIN = "Canvas/GetPointsPanel/Window/ButtonFBLogin";
const std::string CAPTION = "Canvas/GetPointsPanel/Window/ButtonFBLogin/Text";
const std::string INVITE = "Canvas/GetPointsPanel/Window/ButtonInvite";
const std::string SHARE = "Canvas/GetPointsPanel/Window/ButtonShare";
const std::string HINT = "Canvas/GetPointsPanel/Window/TextLoginHint";
// Expected for an SDK error from an invitation and from a wall post alike. The SDK's own error
// text, "limit" in these tests, does not reach the player.
const std::string DAY_LIMIT = "Something went wrong, maybe you have reached the day limit";

// Adds the steps of the social panel to the home fixture: a known logged-in start, a press inside
// the panel, and one check that covers every control the login state affects.
class SocialTest : public HomeFixture {
protected:
    // A returning player with 100 points who is logged in to the social network.
    void startLoggedIn() {
        // The last login is the fixture's current day, the one the history rows carry, so no daily
        // reward is paid and the balance under test starts at exactly 100.
        seedPlayer("Ann", "2026/12/23", 100);
        CrossSceneClass::alreadyBeenHomeScreen = true; // no greeting among the toasts
        // Set before the scene starts, so the home screen finds the login state when it sets up
        // its buttons.
        social->setLoggedIn(true);
        startHome();
    }
    // The path must name an object that carries a Button, because the component is dereferenced
    // directly.
    bool interactable(const std::string& path) {
        return object(path).getComponent<engine::Button>()->interactable;
    }
    // The caption names what the button does next, so "FB Logout" is the sign of being logged in.
    // Caption, both action buttons and hint are checked together so that a half-done refresh
    // fails.
    void expectLoggedInControls(bool loggedIn) {
        EXPECT_EQ(text(CAPTION).text, loggedIn ? "FB Logout" : "FB Login");
        EXPECT_EQ(interactable(INVITE), loggedIn);
        EXPECT_EQ(interactable(SHARE), loggedIn);
        // The greyed buttons say what they wait for.
        EXPECT_EQ(object(HINT).activeSelf(), !loggedIn);
        // Checked in both states: the wording stays the same, and login changes just whether the
        // hint is visible.
        EXPECT_EQ(text(HINT).text, "Log in first to invite friends or post");
    }
    // Opens the get-points panel and presses one of its buttons; the result comes a frame later.
    void pressInPanel(const std::string& button) {
        tap("Canvas/ButtonGetPoints");
        // A failed ASSERT returns from this helper alone. The tap and the frame below are then
        // skipped, but the calling test carries on.
        ASSERT_TRUE(object(PANEL).activeSelf());
        tap(button);
        runFrames(1);
    }
    // Reads what the player sees, not the store or the controller, so a top bar that lags behind a
    // stored reward is caught.
    std::string points() { return text("Canvas/TopBar/TextPoints").text; }
};

// The order under test is cancellation, then error, then the "to" entry. A friend is worth 5
// points, counted from the comma-separated ids in "to". The mixed results carry the lower-ranked
// signs as well, so swapping two checks would change a toast or pay points.
TEST_F(SocialTest, InvitationResultsFollowTheirRulesInOrder) {
    struct Case {
        const char* label;
        AppRequestResult result;
        std::vector<std::string> toasts;
        int balance;
        std::vector<std::string> rows;
    };
    // Cancelled, with an error and a friend at once. If either of the other two were looked at
    // first, the toast would be the day-limit text or the balance would be 105.
    AppRequestResult cancelledWithError = engine::cancelledResult<AppRequestResult>();
    cancelledWithError.error = "limit";
    cancelledWithError.resultDictionary["to"] = "f1";
    // An error that still names a friend: the error wins, and the balance stays 100 instead of
    // rising to 105.
    AppRequestResult errorWithFriends = engine::errorResult<AppRequestResult>("limit");
    errorWithFriends.resultDictionary["to"] = "f1";
    // Neither cancelled nor an error, but without the "to" entry nobody can be counted. That ends
    // silently, with no toast and no history row.
    AppRequestResult noTo;
    noTo.resultDictionary["request"] = "r-1";
    // The history rows read date, time, points gained, points spent, text. For "f1,f2,f3" that is
    // 3 x 5 = 15 gained and a balance of 115; a single friend gives 5, with "user" in the
    // singular.
    const Case cases[] = {
        {"cancelled beats an error",
         cancelledWithError,
         {"You have cancelled the invitation. No QX points earned"},
         100,
         {}},
        {"an error", errorWithFriends, {DAY_LIMIT}, 100, {}},
        {"no to entry does nothing at all", noTo, {}, 100, {}},
        {"one friend",
         engine::invitedResult("f1"),
         {"You invited 1 user. You earned 5 QX points"},
         105,
         {"2026/12/23|10:00:00|5|0|You invited friends 1 user"}},
        {"three friends",
         engine::invitedResult("f1,f2,f3"),
         {"You invited 3 users. You earned 15 QX points"},
         115,
         {"2026/12/23|10:00:00|15|0|You invited friends 3 users"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the balance and history rows of the previous round would still be in the
        // store, and the fixed expectations starting from 100 would not hold.
        std::filesystem::remove(dbFile());
        startLoggedIn();
        social->queueAppRequestResult(c.result);

        pressInPanel(INVITE);

        EXPECT_EQ(toasts(), c.toasts);
        // The same balance in memory, in the store and, below, on the screen. A reward added to
        // one of them but not the others fails here.
        EXPECT_EQ(controller().settingsScratch->amount, c.balance);
        EXPECT_EQ(number("select totalamount from settings"), c.balance);
        EXPECT_EQ(history(), c.rows);
        EXPECT_EQ(points(), std::to_string(c.balance));
    }
}

TEST_F(SocialTest, InvitationAsksTheSdkAndClosesThePanelAtOnce) {
    startLoggedIn();
    // Tapped directly, not through pressInPanel(), because that helper runs one more frame and
    // would deliver the answer before the pending callback could be counted.
    tap("Canvas/ButtonGetPoints");
    tap(INVITE);

    // The panel went with the press; the result has not arrived yet.
    EXPECT_FALSE(object(PANEL).activeSelf());
    EXPECT_EQ(social->pendingCallbacks(), 1u);
    const engine::AppRequestParams& asked = social->last(SocialCallKind::AppRequest).appRequest;
    EXPECT_EQ(asked.message, "scratch for fun and points");
    EXPECT_EQ(asked.title, "Are you lucky?");
    EXPECT_TRUE(asked.to.empty());
    EXPECT_TRUE(asked.filters.empty());
    EXPECT_TRUE(asked.excludeIds.empty());
    // No limit is passed at all, which is not the same as passing a limit of 0.
    EXPECT_FALSE(asked.maxRecipients.has_value());
    EXPECT_TRUE(asked.data.empty());
}

TEST_F(SocialTest, TwoWallPostsPayTwiceAndLinkToTheGamePage) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the home scene starts. The line break written here must not turn up
    // in the link checked below: the page path follows the host directly.
    std::ofstream(data.path() / "shareserver.txt") << "https://games.example.org\n";
    startLoggedIn();
    // A default result is neither cancelled nor an error, so it counts as a successful post. One
    // is queued for each of the two presses.
    social->queueFeedShareResult(FeedShareResult{});
    social->queueFeedShareResult(FeedShareResult{});

    pressInPanel(SHARE);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"You earned 25 QX points for sharing"}));
    pressInPanel(SHARE);

    // 100 + 25 + 25 = 150. Both posts carry the same clock time and text, so this also shows that
    // identical history rows are kept and not merged into one.
    EXPECT_EQ(number("select totalamount from settings"), 150);
    EXPECT_EQ(points(), "150");
    EXPECT_EQ(history(),
              (std::vector<std::string>{"2026/12/23|10:00:00|25|0|You posted to your wall",
                                        "2026/12/23|10:00:00|25|0|You posted to your wall"}));
    const engine::FeedShareParams& posted = social->last(SocialCallKind::FeedShare).feedShare;
    EXPECT_EQ(posted.toId, "");
    EXPECT_EQ(posted.link, "https://games.example.org/facebook/fizzgrove/shareGame.php");
    EXPECT_EQ(posted.linkName, "Fizzgrove - scratch for fun and points");
    EXPECT_EQ(posted.linkCaption, "1111");
    EXPECT_EQ(posted.linkDescription, "2222");
    EXPECT_EQ(posted.picture, "");
    EXPECT_EQ(posted.mediaSource, "");
    EXPECT_FALSE(object(PANEL).activeSelf());
}

TEST_F(SocialTest, WallPostThatWasCancelledOrFailedPaysNothing) {
    struct Case {
        FeedShareResult result;
        std::string toast;
    };
    // Cancelled and failed at once: as with invitations, the cancellation decides the message.
    FeedShareResult both = engine::cancelledResult<FeedShareResult>();
    both.error = "limit";
    const Case cases[] = {
        {both, "You have cancelled the wall post. No QX points earned"},
        {engine::errorResult<FeedShareResult>("limit"), DAY_LIMIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        std::filesystem::remove(dbFile());
        startLoggedIn();
        social->queueFeedShareResult(c.result);
        pressInPanel(SHARE);

        EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
        EXPECT_EQ(number("select totalamount from settings"), 100);
        EXPECT_TRUE(history().empty());
        EXPECT_EQ(points(), "100");
    }
}

TEST_F(SocialTest, LogoutKeepsTheControlsForThreeSecondsThenTurnsThem) {
    startLoggedIn();
    expectLoggedInControls(true);

    pressInPanel(LOGIN);
    EXPECT_EQ(social->count(SocialCallKind::LogOut), 1u);
    // The two waits bracket the three seconds: after 2.8 s the controls still read as logged in,
    // and at 2.8 + 0.3 = 3.1 s they have turned.
    runSeconds(2.8f);
    expectLoggedInControls(true);
    runSeconds(0.3f);
    expectLoggedInControls(false);
}

TEST_F(SocialTest, LoginAttemptsLeaveTheControlsAsTheSdkReports) {
    struct Case {
        const char* label;
        LoginResult result;
        bool loggedIn;
    };
    const Case cases[] = {
        {"abandoned", engine::cancelledResult<LoginResult>(), false},
        {"failed", engine::errorResult<LoginResult>("no network"), false},
        {"signed in", LoginResult{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        seedPlayer("Ann", "2026/12/23", 100);
        social->setLoggedIn(false);
        startHome();
        // Checked before the press too, so that the "signed in" round proves a change and the
        // other two prove that nothing moved.
        expectLoggedInControls(false);
        social->queueLoginResult(c.result);

        // The single frame inside pressInPanel() is enough here. Login turns the controls as soon
        // as its answer arrives, without the delay that logout has.
        pressInPanel(LOGIN);

        EXPECT_EQ(social->last(SocialCallKind::LogIn).permissions,
                  (std::vector<std::string>{"public_profile", "email"}));
        expectLoggedInControls(c.loggedIn);
    }
}

TEST_F(SocialTest, GetPointsButtonTogglesThePanelWhileGameTimeRuns) {
    startLoggedIn();
    EXPECT_FALSE(object(PANEL).activeSelf());
    // Here engine is an object, while engine:: in this file is the namespace; lookup before ::
    // ignores objects, so both names can be used side by side. Just the two taps lie between the
    // two time readings, so an open panel that froze the clock would show up.
    const double before = engine.time().time;

    tap("Canvas/ButtonGetPoints");
    EXPECT_TRUE(object(PANEL).activeSelf());
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    tap("Canvas/GetPointsPanel/Window/ButtonCloseGetPoints");
    EXPECT_FALSE(object(PANEL).activeSelf());

    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_GT(engine.time().time, before);
}

// A reward is two writes, the balance and the history row. Whichever one is refused, neither may
// remain, and the later retry must pay the full amount once: 2 friends x 5 = 10 for the
// invitation, 25 for the post.
TEST_F(SocialTest, RewardThatCannotBeStoredIsToldNotAnnouncedAndPaysOnceLater) {
    struct Case {
        std::string event; // the write refused
        std::string button;
        int reward;
        std::string refusal;
        std::string paid;
    };
    const Case cases[] = {
        {"update on settings", INVITE, 10,
         "The 10 QX points for your invitation could not be saved: the save file "
         "(scratch.db) cannot be used. Nothing was lost: your balance is as it was.",
         "You invited 2 users. You earned 10 QX points"},
        {"insert on log", INVITE, 10,
         "The 10 QX points for your invitation could not be saved: the save file "
         "(scratch.db) cannot be used. Nothing was lost: your balance is as it was.",
         "You invited 2 users. You earned 10 QX points"},
        {"update on settings", SHARE, 25,
         "The 25 QX points for your wall post could not be saved: the save file "
         "(scratch.db) cannot be used. Nothing was lost: your balance is as it was.",
         "You earned 25 QX points for sharing"},
        {"insert on log", SHARE, 25,
         "The 25 QX points for your wall post could not be saved: the save file "
         "(scratch.db) cannot be used. Nothing was lost: your balance is as it was.",
         "You earned 25 QX points for sharing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + " refused at " + c.event);
        std::filesystem::remove(dbFile());
        // Static state outlives a scene. It is cleared before startLoggedIn(), which then sets the
        // flag that keeps the greeting away.
        CrossSceneClass::reset();
        // Otherwise a message logged in an earlier round could satisfy the log check below.
        log.clear();
        startLoggedIn();
        // Put in after the scene has started, so that the reward is what meets the refusal and not
        // the start itself. It works through a trigger named "refuse", which is dropped before the
        // retry.
        inspect::refuseWrites(dbFile(), c.event);
        // An answer is used up by the press that receives it, so the retry needs a second one.
        const auto queueSuccess = [&] {
            if (c.button == INVITE) {
                social->queueAppRequestResult(engine::invitedResult("f1,f2"));
            } else {
                social->queueFeedShareResult(FeedShareResult{});
            }
        };
        queueSuccess();
        pressInPanel(c.button);

        EXPECT_EQ(toasts(), (std::vector<std::string>{c.refusal}));
        EXPECT_EQ(number("select totalamount from settings"), 100);
        EXPECT_TRUE(history().empty());
        // The in-memory balance must fall back with the store. Had it kept the refused 10 points,
        // the retry would start from 110 instead of 100.
        EXPECT_EQ(controller().settingsScratch->amount, 100);
        EXPECT_EQ(points(), "100");
        EXPECT_TRUE(log.contains(" was not saved: "));

        // Tried again once the store works: paid once, and announced.
        inspect::exec(dbFile(), "drop trigger refuse");
        // Lets the refusal's toast run out, so that toasts() lists just the one from the retry.
        runSeconds(Toast::DURATION_LONG + 0.1f);
        queueSuccess();
        pressInPanel(c.button);
        EXPECT_EQ(toasts(), (std::vector<std::string>{c.paid}));
        EXPECT_EQ(number("select totalamount from settings"), 100 + c.reward);
        EXPECT_EQ(number("select sum(amountp) from log"), c.reward);
        // Exactly one row, so the refused attempt left nothing behind that the sum alone might
        // hide.
        EXPECT_EQ(number("select count(*) from log"), 1);
        EXPECT_EQ(points(), std::to_string(100 + c.reward));
    }
}

// Near the top of the balance a reward is refused with a word, never silently.
TEST_F(SocialTest, ARewardTheBalanceCannotHoldIsToldAndNothingIsWritten) {
    struct Case {
        const char* label;
        std::string button;
        std::string toast;
    };
    const Case cases[] = {
        {"wall post", SHARE,
         "The 25 QX points for your wall post could not be added: your balance cannot hold "
         "them."},
        {"invitation", INVITE,
         "The 10 QX points for your invitation could not be added: your balance cannot hold "
         "them."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(dbFile());
        CrossSceneClass::reset();
        startLoggedIn();
        // The largest 32-bit signed value, so adding 10 or 25 cannot fit. Store and memory are set
        // alike, because a difference between them would be refused for another reason: a balance
        // changed outside the game.
        inspect::exec(dbFile(), "update settings set totalamount = 2147483647");
        controller().settingsScratch->amount = 2147483647;
        if (c.button == INVITE) {
            social->queueAppRequestResult(engine::invitedResult("f1,f2"));
        } else {
            social->queueFeedShareResult(FeedShareResult{});
        }
        pressInPanel(c.button);
        EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
        EXPECT_EQ(number("select totalamount from settings"), 2147483647);
        EXPECT_TRUE(history().empty());
        runSeconds(Toast::DURATION_LONG + 0.1f);
    }
}

// Another copy of the game posted after this one read the balance: the reward is refused with
// the store's reason rather than written over what the other one stored.
TEST_F(SocialTest, ARewardOverABalanceChangedOutsideTheGameIsRefused) {
    startLoggedIn();
    // The store now holds 130 while the controller still holds the 100 it read at the start.
    inspect::exec(dbFile(), "update settings set totalamount = 130");
    social->queueFeedShareResult(FeedShareResult{});
    pressInPanel(SHARE);
    EXPECT_EQ(toasts(), (std::vector<std::string>{
                            "The 25 QX points for your wall post could not be saved: the saved "
                            "balance was changed outside this game (is it running twice?). "
                            "Nothing was lost: your balance is as it was."}));
    // Still 130. Writing the remembered balance plus the reward would have left 100 + 25 = 125 and
    // lost the other copy's points.
    EXPECT_EQ(number("select totalamount from settings"), 130);
    EXPECT_TRUE(history().empty());
    // The screen follows the store, and the next reward is posted from it.
    EXPECT_EQ(points(), "130");
    runSeconds(Toast::DURATION_LONG + 0.1f);
    social->queueFeedShareResult(FeedShareResult{});
    pressInPanel(SHARE);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"You earned 25 QX points for sharing"}));
    // 130 + 25 = 155: after the refusal the controller has taken over the stored balance, so the
    // same action now goes through.
    EXPECT_EQ(number("select totalamount from settings"), 155);
    EXPECT_EQ(points(), "155");
}

TEST_F(SocialTest, ResultArrivingAfterTheHomeSceneIsGoneIsDropped) {
    startLoggedIn();
    social->queueAppRequestResult(engine::invitedResult("f1"));
    tap("Canvas/ButtonGetPoints");
    tap(INVITE);
    // The scene is replaced between the press and the frame that would deliver the answer, so the
    // callback arrives when its home screen is gone.
    engine.scenes().loadSceneNow("Demo");

    runFrames(2);

    // The callback was taken off the queue and not left waiting, yet it paid nothing: the balance
    // stays 100, not 105.
    EXPECT_EQ(social->pendingCallbacks(), 0u);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(number("select totalamount from settings"), 100);
}

TEST_F(SocialTest, AlreadyStartedSdkRefreshesTheControlsOnEntry) {
    seedPlayer("Ann", "2026/12/23", 100);
    social->setInitialized(true);
    social->setLoggedIn(true);
    // Loaded directly instead of through startHome(), so that the controls can be checked before a
    // frame has run.
    engine.scenes().loadSceneNow("Home");

    // At creation time, before any frame.
    expectLoggedInControls(true);
    // An SDK that is already initialized is not initialized again; entering the scene just reports
    // the app as active, once.
    EXPECT_EQ(social->count(SocialCallKind::Init), 0u);
    EXPECT_EQ(social->count(SocialCallKind::ActivateApp), 1u);
}

} // namespace
