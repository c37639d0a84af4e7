// The real binary, headless, driven by an input script on a fresh data folder; the store is
// read back from the file afterwards and the screenshots from their PNGs.

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "player/StoreQueries.h"

#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each test gets its own game and data folder, while several runs inside one test share them, so a
// later run finds what an earlier one stored.
class HomeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setSdlOutput(false); }

    int run(const std::string& script) { return game.run(script); }
    std::string logText() const { return game.log(); }

    // Pixels of a label's box that are drawn in (about) the label's colour.
    static int pixelsLike(const engine::Texture& shot, engine::Rect box, engine::Color colour) {
        int n = 0;
        // The box is cut to whole pixels and its far edges are left out: NAME_BOX covers x 102 to
        // 321 and y 879 to 928.
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
                const engine::Color c = shot.getPixel(x, y);
                // Each channel may differ by less than 0.12, which takes in slightly blended
                // pixels; for GOLD the blue must lie between 0.13 and 0.37. Alpha is not compared.
                const bool near = std::abs(c.r - colour.r) < 0.12f &&
                                  std::abs(c.g - colour.g) < 0.12f &&
                                  std::abs(c.b - colour.b) < 0.12f;
                n += near ? 1 : 0;
            }
        }
        return n;
    }

    enginetest::HeadlessGame game;
};

// Where the top bar's name and balance labels sit (screen pixels, origin bottom-left).
const engine::Rect NAME_BOX{102, 879, 220, 50};
const engine::Rect POINTS_BOX{396, 892, 116, 40};
const engine::Color WHITE{1, 1, 1, 1};
// Far enough from WHITE in blue, 0.25 against 1, that no pixel can count as both within the
// tolerance.
const engine::Color GOLD{1.0f, 0.85f, 0.25f, 1};

TEST_F(HomeEndToEnd, TypedNameIsStoredWithTheWelcomeBonusAndShown) {
    // The shots go into the work folder, because they are loaded from there by bare name further
    // down.
    const std::string before = game.file("before.png").string();
    const std::string after = game.file("after.png").string();
    const std::string script = "frames 5\n"
                               "tap ButtonNPAads\n"
                               "screenshot " +
                               before +
                               "\n"
                               "tap InputName\n"
                               "type Zoe\n"
                               "tap ButtonConfirm\n"
                               "frames 20\n"
                               "screenshot " +
                               after +
                               "\n"
                               "quit\n";
    ASSERT_EQ(run(script), 0) << logText();

    // The columns are joined into one string per row, so comparing with a one-element vector also
    // proves that there is exactly one settings row.
    EXPECT_EQ(inspect::strings(game.dbFile(),
                               "select user || '|' || totalamount || '|' || lastlogindate "
                               "from settings"),
              (std::vector<std::string>{"Zoe|500|2026/12/23"}));
    EXPECT_EQ(inspect::strings(game.dbFile(), "select amountp || ' ' || info from log"),
              (std::vector<std::string>{"500 First Time bonus"}));
    // Expected beside the store once a new player is stored; the corrupt store test expects it to
    // be absent.
    EXPECT_TRUE(std::filesystem::exists(game.dataDir() / "oxipaparies.qx"));

    engine::Resources shots(game.workDir());
    const auto first = shots.texture("before");
    const auto second = shots.texture("after");
    // Stops here if a picture did not load, since the checks below dereference both.
    ASSERT_TRUE(first && second);
    ASSERT_EQ(second->width(), 540);
    ASSERT_EQ(second->height(), 960);
    // The grey toast band across the screen, centred 200 px above the bottom.
    EXPECT_GT(pixelsLike(*second, {0, 152, 540, 8}, {0.5f, 0.5f, 0.5f, 1}), 4000);
    // The strip holds 540 * 8 = 4320 pixels, so the 4000 asked of the later shot is nearly all of
    // it. None may be grey before the name is confirmed, which ties the band to the confirmation.
    EXPECT_EQ(pixelsLike(*first, {0, 152, 540, 8}, {0.5f, 0.5f, 0.5f, 1}), 0);
    // The name and the balance appear only once the name is stored.
    EXPECT_EQ(pixelsLike(*first, NAME_BOX, WHITE), 0);
    // The letters fill only a small part of the 220 by 50 box, so a low count is enough; the zero
    // in the first shot shows that the background does not match by itself.
    EXPECT_GT(pixelsLike(*second, NAME_BOX, WHITE), 60);
    EXPECT_EQ(pixelsLike(*first, POINTS_BOX, GOLD), 0);
    EXPECT_GT(pixelsLike(*second, POINTS_BOX, GOLD), 60);
}

TEST_F(HomeEndToEnd, NewPlayerBuysAHalfMillionTicket) {
    const std::string shot = game.file("ticket.png").string();
    ASSERT_EQ(run("frames 5\n"
                  "tap ButtonRelevantAds\n"
                  "tap InputName\n"
                  "type Max\n"
                  "tap ButtonConfirm\n"
                  "frames 10\n"
                  "tap ButtonHalfMillion\n"
                  "frames 30\n"
                  "screenshot " +
                  shot +
                  "\n"
                  "quit\n"),
              0)
        << logText();

    // The welcome bonus less the ticket price: 500 - 30 = 470. The two history rows below must add
    // up to the same balance.
    EXPECT_EQ(inspect::strings(game.dbFile(), "select totalamount from settings"),
              (std::vector<std::string>{"470"}));
    // The rows are sorted by id because SQLite promises no order without it, and the bonus has to
    // come before the purchase.
    EXPECT_EQ(
        inspect::strings(game.dbFile(),
                         "select amountp || '|' || amountn || '|' || info from log order by id"),
        (std::vector<std::string>{"500|0|First Time bonus",
                                  "0|30|You bought new Scratch Game - HalfMillion Game"}));
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// The pixels of the bottom strip that match the house banner as the renderer stretches it.
// Share of the points sampled over the bottom banner's place that show the banner picture, drawn
// across the 540-wide screen in its own proportions.
double bannerShare(const engine::Texture& shot, const engine::Texture& banner) {
    // Multiplies before dividing, since the integer quotient of height and width would be 0 for
    // any picture wider than it is high. A 1080 by 200 picture gives 540 * 200 / 1080 = 100 rows.
    const int drawn = 540 * banner.height() / banner.width();
    int n = 0;
    int sampled = 0;
    // Takes every fourth pixel and keeps a few pixels away from the edges, where scaling may blend
    // the picture with its surroundings. With 100 rows drawn, y runs from 5 to 93 and x from 5 to
    // 533, which makes 23 * 133 = 3059 points.
    for (int y = 5; y < drawn - 4; y += 4) {
        for (int x = 5; x < 535; x += 4) {
            const engine::Color a = shot.getPixel(x, y);
            // Maps the screen point back to the picture: with a 1080-wide banner, x = 269 reads
            // column 538.
            const engine::Color b =
                banner.getPixel(x * banner.width() / 540, y * banner.height() / drawn);
            // Here the three differences are added up and must stay below 0.1 together, a stricter
            // test than the one pixelsLike makes per channel.
            n += (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.1f) ? 1 : 0;
            ++sampled;
        }
    }
    // A picture drawn fewer than 10 rows high leaves no points to sample; it counts as not shown
    // instead of dividing by zero.
    return sampled > 0 ? static_cast<double>(n) / sampled : 0.0;
}

TEST_F(HomeEndToEnd, ConsentPanelFirstThenTheBannerOnTheNextRun) {
    // The first run quits after the consent choice without naming a player. The second therefore
    // finds the choice stored but no name, and its two shots show the name panel and then the home
    // screen with the banner.
    const std::string first = game.file("consent.png").string();
    const std::string second = game.file("name.png").string();
    const std::string third = game.file("banner.png").string();
    // Screenshots past the scene's fade-in.
    ASSERT_EQ(run("frames 15\nscreenshot " + first + "\ntap ButtonNPAads\nframes 5\nquit\n"), 0)
        << logText();
    // The name panel covers the screen on the next run: the banner waits under it.
    ASSERT_EQ(run("frames 15\nscreenshot " + second +
                  "\ntap InputName\ntype Ann\ntap ButtonConfirm\nframes 15\nscreenshot " + third +
                  "\nquit\n"),
              0)
        << logText();

    engine::Resources shots(game.workDir());
    // The macro has to expand to a string literal, as it is joined to the path at compile time.
    // The reference picture comes from the source assets, not from anything the game wrote.
    engine::Resources assets(SCRATCH_SOURCE_DIR "/assets");
    const auto consent = shots.texture("consent");
    const auto name = shots.texture("name");
    const auto banner = shots.texture("banner");
    const auto house = assets.texture("Sprites/Ads/bannerMillion");
    ASSERT_TRUE(consent && name && banner && house);
    // The consent panel's gold title, only while it is shown.
    const engine::Rect title{130, 852, 250, 26};
    EXPECT_GT(pixelsLike(*consent, title, {1.0f, 0.84f, 0.3f, 1}), 100);
    EXPECT_EQ(pixelsLike(*name, title, {1.0f, 0.84f, 0.3f, 1}), 0);
    // Some points may match by chance and scaling may spoil a few, so absent means under a tenth
    // and shown means over nine tenths.
    EXPECT_LT(bannerShare(*consent, *house), 0.1);
    EXPECT_LT(bannerShare(*name, *house), 0.1);
    EXPECT_GT(bannerShare(*banner, *house), 0.9);
}

TEST_F(HomeEndToEnd, LoggedInPlayerInvitesTwoFriendsAndPostsToTheWall) {
    // The local social network's friend list, kept in the data folder; its dialogs are answered
    // as a player would.
    game.writeData(
        "socialnetwork.json",
        R"({"friends": [{"id": "f-1", "name": "Alex"}, {"id": "f-2", "name": "Maria"}]})");
    const std::string shot = game.file("social.png").string();
    // The login, the invitation and the wall post each open a dialog that has to be confirmed, and
    // the frames before each answer let it come up. The points panel is opened again before
    // sharing.
    const std::string script = "frames 5\n"
                               "tap ButtonNPAads\n"
                               "tap InputName\n"
                               "type Kim\n"
                               "tap ButtonConfirm\n"
                               "tap ButtonGetPoints\n"
                               "tap ButtonFBLogin\n"
                               "frames 3\n"
                               "tap ButtonDialogConfirm\n"
                               "frames 3\n"
                               "tap ButtonInvite\n"
                               "frames 3\n"
                               "tap Friend1\n"
                               "tap Friend2\n"
                               "tap ButtonDialogConfirm\n"
                               "frames 3\n"
                               "tap ButtonGetPoints\n"
                               "tap ButtonShare\n"
                               "frames 3\n"
                               "tap ButtonDialogConfirm\n"
                               "frames 3\n"
                               "screenshot " +
                               shot +
                               "\n"
                               "quit\n";
    ASSERT_EQ(run(script), 0) << logText();

    // 500 for the welcome, 10 for the two invited friends and 25 for the wall post make 535.
    EXPECT_EQ(inspect::strings(game.dbFile(), "select totalamount from settings"),
              (std::vector<std::string>{"535"}));
    // Three rows and no more: logging in leaves no entry of its own.
    EXPECT_EQ(inspect::strings(game.dbFile(), "select amountp || '|' || info from log order by id"),
              (std::vector<std::string>{"500|First Time bonus", "10|You invited friends 2 users",
                                        "25|You posted to your wall"}));
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(HomeEndToEnd, CorruptStoreIsLoggedLeftAloneAndTheGameRunsOn) {
    std::string garbage;
    // The bytes follow a fixed formula, so each run of the test writes the same file. The first
    // byte is 13, so it cannot pass for an SQLite header, which begins with the letter S.
    for (int i = 0; i < 3000; ++i) {
        garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));
    }
    game.writeData("scratch.db", garbage);

    // Opening and closing a panel after the store has failed shows that the screen still answers,
    // and the exit code must still be 0.
    ASSERT_EQ(run("frames 5\n"
                  "tap ButtonNPAads\n"
                  "tap ButtonInfo\n"
                  "frames 5\n"
                  "tap ButtonClose\n"
                  "wait 1\n"
                  "quit\n"),
              0)
        << logText();

    EXPECT_NE(logText().find("The player store cannot be used: player store"), std::string::npos)
        << logText();
    // Compares the whole file byte for byte, so a store that was repaired, emptied or created anew
    // would fail.
    EXPECT_EQ(enginetest::readWholeFile(game.dbFile()), garbage);
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "oxipaparies.qx"));
}

} // namespace
