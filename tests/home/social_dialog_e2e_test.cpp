// The real binary, headless: a player answers the local social network's own dialogs on the
// home screen with taps and typing, and the store and the social network's file show the result.

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "player/StoreQueries.h"

#include <nlohmann/json.hpp>

#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each test plays one script through the binary to its end and looks at what is left afterwards:
// the store, the social network's JSON file, the log and the screenshots. gtest builds a new
// fixture for each test, so the two scripts run on separate HeadlessGame objects.
class SocialDialogEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setSdlOutput(false); }

    int run(const std::string& script) { return game.run(script); }
    std::string logText() const { return game.log(); }
    // Screenshots go into the game's working directory because the test later opens that same
    // directory as a resource folder to load them back.
    std::string shot(const std::string& name) const { return (game.workDir() / name).string(); }
    // Parsing throws when the text is not valid JSON, and gtest reports that as a failure of the
    // test, so a half-written state file cannot pass unnoticed.
    nlohmann::json socialState() const {
        return nlohmann::json::parse(game.readData("socialnetwork.json"));
    }

    // Pixels of a screen box (origin bottom-left) drawn in about `colour`.
    static int pixelsLike(const engine::Texture& picture, engine::Rect box, engine::Color colour) {
        // The box is half open: x runs from box.x up to, but not including, box.x + box.width, and
        // y likewise. NAME_BOX therefore covers x 102 to 321 and y 879 to 928, 11000 pixels in
        // all.
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
                const engine::Color c = picture.getPixel(x, y);
                // A pixel counts when red, green and blue are each less than 0.12 away from the
                // wanted colour; alpha is ignored. For WHITE that means every channel above 0.88,
                // so text dimmed below that stops counting while its softened edges may count or
                // not. This is why the expectations use ranges and not exact pixel counts.
                n += std::abs(c.r - colour.r) < 0.12f && std::abs(c.g - colour.g) < 0.12f &&
                             std::abs(c.b - colour.b) < 0.12f
                         ? 1
                         : 0;
            }
        }
        return n;
    }

    enginetest::HeadlessGame game;
};

// A new player past the consent and the welcome panel, with the get-points panel open.
const std::string NEW_PLAYER = "frames 5\n"
                               "tap ButtonNPAads\n"
                               "tap InputName\n"
                               "type Kim\n"
                               "tap ButtonConfirm\n"
                               "frames 5\n"
                               "tap ButtonGetPoints\n";

// These boxes are tied to the screen layout, in pixels. Moving a label, a dialog title or the
// toast means changing the box here, or the counts below will measure the wrong part of the
// picture.
const engine::Rect NAME_BOX{102, 879, 220, 50};    // the top bar's name label
const engine::Rect LOGIN_TITLE{100, 660, 340, 52}; // the sign-in dialog's title
const engine::Rect POST_TITLE{60, 620, 420, 52};   // the post dialog's title
const engine::Rect FRIEND_BOXES{75, 300, 55, 395}; // the friend rows' tick boxes
const engine::Rect TOAST_BAND{0, 152, 540, 8};     // the toast's grey band
const engine::Color WHITE{1, 1, 1, 1};
const engine::Color TITLE_GOLD{1.0f, 0.84f, 0.3f, 1};
const engine::Color TICK_GREEN{0.3f, 0.78f, 0.35f, 1};
const engine::Color TOAST_GREY{0.5f, 0.5f, 0.5f, 1};

TEST_F(SocialDialogEndToEnd, LogsInInvitesTwoFriendsAndPostsThroughTheDialogs) {
    // The six backspaces have to empty the name field, since anything left in it would end up in
    // the stored name and break the exact match with "Kim K.". ButtonGetPoints is tapped again
    // before ButtonShare because pressing the invite button closes the panel, while the login
    // leaves it open. The waits after each confirmation give the result time to reach the game
    // before the next tap.
    const std::string script = NEW_PLAYER +
                               "tap ButtonFBLogin\n"
                               "frames 3\n"
                               "screenshot " +
                               shot("login.png") +
                               "\n"
                               "tap InputDialogName\n"
                               "key backspace\nkey backspace\nkey backspace\n"
                               "key backspace\nkey backspace\nkey backspace\n"
                               "type Kim K.\n"
                               "tap ButtonDialogConfirm\n"
                               "frames 3\n"
                               "tap ButtonInvite\n"
                               "frames 3\n"
                               "tap Friend1\n"
                               "tap Friend3\n"
                               "screenshot " +
                               shot("invite.png") +
                               "\n"
                               "tap ButtonDialogConfirm\n"
                               "frames 3\n"
                               "tap ButtonGetPoints\n"
                               "tap ButtonShare\n"
                               "frames 3\n"
                               "screenshot " +
                               shot("post.png") +
                               "\n"
                               "tap ButtonDialogConfirm\n"
                               "frames 10\n"
                               "screenshot " +
                               shot("after.png") +
                               "\n"
                               "quit\n";
    // The exit status is asserted first because all the checks that follow read what a completed
    // run has written. The log is printed on failure, as it is the best account of where the
    // script stopped.
    ASSERT_EQ(run(script), 0) << logText();

    // The welcome bonus, then 10 for two friends and 25 for the post, in two more rows.
    EXPECT_EQ(inspect::strings(game.dbFile(), "select totalamount from settings"),
              (std::vector<std::string>{"535"}));
    // Ordering by id gives the rows in the order they were posted. Together they explain the
    // balance: 500 + 10 + 25 = 535, with the 10 being 5 for each of the two friends.
    EXPECT_EQ(
        inspect::strings(game.dbFile(), "select amountp || '|' || amountn || '|' || info "
                                        "from log order by id"),
        (std::vector<std::string>{"500|0|First Time bonus", "10|0|You invited friends 2 users",
                                  "25|0|You posted to your wall"}));

    const nlohmann::json state = socialState();
    EXPECT_TRUE(state.at("loggedIn").get<bool>());
    EXPECT_EQ(state.at("player").at("name"), "Kim K.");
    // The size is asserted, not just expected, because indexing an empty constant JSON array with
    // [0] is undefined behaviour.
    ASSERT_EQ(state.at("invitations").size(), 1u);
    // A braced list of two plain strings becomes a JSON array; the library would build an object
    // only if every element were itself a pair starting with a string. So both ids and their order
    // are compared, and Friend2, which was not tapped, must be absent.
    EXPECT_EQ(state.at("invitations")[0].at("to"),
              (nlohmann::json{"local-friend-1", "local-friend-3"}));
    ASSERT_EQ(state.at("posts").size(), 1u);
    EXPECT_EQ(state.at("posts")[0].at("link"),
              "https://share.fizzgrove.games/facebook/fizzgrove/shareGame.php");

    // The pictures are looked up by name without the extension, so "login" finds the login.png
    // that the script saved.
    engine::Resources shots(game.workDir());
    const auto login = shots.texture("login");
    const auto invite = shots.texture("invite");
    const auto post = shots.texture("post");
    const auto after = shots.texture("after");
    // All four pictures are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(login && invite && post && after);
    // Each dialog's gold title over a dimmed game; the game comes back bright afterwards.
    EXPECT_GT(pixelsLike(*login, LOGIN_TITLE, TITLE_GOLD), 150);
    // This and the next two lines work as a pair of proofs. No white pixel in the name label
    // during the dialog shows the dimming, and more than 60 in the same box afterwards shows that
    // the box really does contain the label, so the zero was not measured in an empty spot.
    EXPECT_GT(pixelsLike(*post, POST_TITLE, TITLE_GOLD), 150);
    EXPECT_EQ(pixelsLike(*login, NAME_BOX, WHITE), 0);
    EXPECT_GT(pixelsLike(*after, NAME_BOX, WHITE), 60);
    // Two friends ticked: two green boxes.
    EXPECT_GT(pixelsLike(*invite, FRIEND_BOXES, TICK_GREEN), 2000);
    // The count is bounded on both sides so that too many ticks fail as well as too few. The box
    // spans all the friend rows, so the green of every ticked row adds to one total.
    EXPECT_LT(pixelsLike(*invite, FRIEND_BOXES, TICK_GREEN), 3300);
    // The reward's toast shows once the post is made.
    EXPECT_GT(pixelsLike(*after, TOAST_BAND, TOAST_GREY), 4000);
}

// The first login is cancelled and the second confirmed, because the invite and post dialogs can
// be reached only by a logged-in player. Friend2 is ticked before the invitation is cancelled,
// which shows that a selection already made is dropped along with the dialog.
TEST_F(SocialDialogEndToEnd, CancelledDialogsEarnNothing) {
    const std::string script = NEW_PLAYER + "tap ButtonFBLogin\n"
                                            "frames 3\n"
                                            "tap ButtonDialogCancel\n"
                                            "frames 3\n"
                                            "tap ButtonFBLogin\n"
                                            "frames 3\n"
                                            "tap ButtonDialogConfirm\n"
                                            "frames 3\n"
                                            "tap ButtonInvite\n"
                                            "frames 3\n"
                                            "tap Friend2\n"
                                            "tap ButtonDialogCancel\n"
                                            "frames 3\n"
                                            "tap ButtonGetPoints\n"
                                            "tap ButtonShare\n"
                                            "frames 3\n"
                                            "tap ButtonDialogCancel\n"
                                            "frames 10\n"
                                            "quit\n";
    ASSERT_EQ(run(script), 0) << logText();

    EXPECT_EQ(inspect::strings(game.dbFile(), "select totalamount from settings"),
              (std::vector<std::string>{"500"}));
    // The single row is the welcome bonus of 500, so none of the three cancelled dialogs left a
    // row, not even one with a zero amount.
    EXPECT_EQ(inspect::number(game.dbFile(), "select count(*) from log"), 1);
    const nlohmann::json state = socialState();
    EXPECT_TRUE(state.at("loggedIn").get<bool>()) << "the second login went through";
    // at() throws when a key is missing, so the file must hold both lists even though they are
    // empty.
    EXPECT_TRUE(state.at("invitations").empty());
    EXPECT_TRUE(state.at("posts").empty());
    const std::string log = logText();
    // The log lines prove that the dialogs were opened and cancelled. Without them, a script whose
    // taps missed the buttons would leave the same balance and the same empty lists.
    EXPECT_NE(log.find("login cancelled"), std::string::npos) << log;
    EXPECT_NE(log.find("invitation cancelled"), std::string::npos) << log;
    EXPECT_NE(log.find("post cancelled"), std::string::npos) << log;
}

} // namespace
