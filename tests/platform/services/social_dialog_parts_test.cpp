// The social network dialogs' layout helpers that decide something on their own.

#include "platform/services/SocialDialogParts.h"

#include <gtest/gtest.h>

namespace {

TEST(SocialDialogPartsTest, LinksBreakAfterTheirSeparators) {
    using engine::dialogparts::linkLines;
    EXPECT_EQ(linkLines("https://a.test/x", 36), "https://a.test/x");
    EXPECT_EQ(
        linkLines("https://share.fizzgrove.games/facebook/fizzgrove/shareScore.php?points=750", 36),
        "https://share.fizzgrove.games/\nfacebook/fizzgrove/shareScore.php?\npoints=750");
    // A piece longer than the width stays whole, since breaks come only after separators.
    EXPECT_EQ(linkLines("averyveryverylongpiece/b", 5), "averyveryverylongpiece/\nb");
    EXPECT_EQ(linkLines("", 10), "");
}

// Only ASCII letters change; the two bytes of the accented letter pass through.
TEST(SocialDialogPartsTest, TitlesAreSetInCapitalsLeavingOtherTextAlone) {
    EXPECT_EQ(engine::dialogparts::capitals("Post to your wall"), "POST TO YOUR WALL");
    EXPECT_EQ(engine::dialogparts::capitals("caf\xC3\xA9 2 go!"), "CAF\xC3\xA9 2 GO!");
}

} // namespace
