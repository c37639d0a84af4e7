// The social network dialogs' layout helpers that decide something on their own.

#include "platform/dialogs/SocialDialogParts.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(SocialDialogPartsTest, LinksBreakAfterTheirSeparators) {
    using engine::dialogparts::linkLines;
    EXPECT_EQ(linkLines("https://a.test/x", 36), "https://a.test/x");
    EXPECT_EQ(
        linkLines("https://share.fizzgrove.games/facebook/fizzgrove/shareScore.php?points=750", 36),
        "https://share.fizzgrove.games/\nfacebook/fizzgrove/shareScore.php?\npoints=750");
    EXPECT_EQ(linkLines("averyveryverylongpiece/b", 5), "averyveryverylongpiece/\nb");
    EXPECT_EQ(linkLines("", 10), "");
}

TEST(SocialDialogPartsTest, ALinksSiteIsItsHostWithoutPathQueryOrUser) {
    using engine::dialogparts::linkSite;
    const std::pair<const char*, const char*> cases[] = {
        {"https://share.fizzgrove.games/facebook/fizzgrove/shareGame.php", "share.fizzgrove.games"},
        {"http://localhost:8080/shareScore.php?points=750", "localhost:8080"},
        {"https://games.example.org?x=/y", "games.example.org"},
        {"https://ann:secret@share.example/a", "share.example"},
        {"https://share.example#top", "share.example"},
        {"share.example/no-scheme", "share.example/no-scheme"},
        {"https:///nohost", "https:///nohost"},
        {"", ""},
    };
    for (const auto& [link, site] : cases) {
        EXPECT_EQ(linkSite(link), site) << link;
    }
}

TEST(SocialDialogPartsTest, TitlesAreSetInCapitalsLeavingOtherTextAlone) {
    EXPECT_EQ(engine::dialogparts::capitals("Post to your wall"), "POST TO YOUR WALL");
    EXPECT_EQ(engine::dialogparts::capitals("caf\xC3\xA9 2 go!"), "CAF\xC3\xA9 2 GO!");
}

} // namespace
