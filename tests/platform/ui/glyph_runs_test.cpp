// Characters the game's font lacks (emoji, CJK names) drawn from the fallback fonts, and a
// replacement mark only for what no font has.

#include "platform/ui/Text.h"

#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include "platform/assets/FallbackFonts.h"
#include "platform/assets/Resources.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// U+10FFFD: a private-use character that no font draws.
const std::string NO_FONT_HAS = "\U0010FFFD";

class GlyphRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without fallback
        // fonts reports the missing install and not a string of puzzling picture mismatches.
        ASSERT_FALSE(engine::fallbackFontFiles(fx.engine().resources().root()).empty())
            << "no fallback font installed (scripts/deps.sh installs fonts-symbola and "
               "fonts-droid-fallback)";
    }
    // The font size is the same for each picture drawn here, so two results can be compared pixel
    // by pixel. The defaults, width 0 and no wrapping, serve the tests as the plain one-line
    // drawing.
    std::shared_ptr<engine::Texture> draw(const std::string& s, int width = 0, bool wrap = false) {
        engine::Text label;
        label.text = s;
        label.fontSize = 28;
        label.wrap = wrap;
        return label.glyphs(fx.engine().resources(), width);
    }
    // Sizes are compared first, which also keeps getPixel within both pictures in the loop below.
    static bool samePicture(const engine::Texture& a, const engine::Texture& b) {
        if (a.width() != b.width() || a.height() != b.height()) {
            return false;
        }
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.getPixel(x, y) != b.getPixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }
    enginetest::EngineFixture fx;
};

TEST_F(GlyphRunsTest, CharactersTheGameFontLacksComeFromAFallbackFont) {
    // The mark's look is not hard-coded: drawing a character that no font has gives the picture
    // the others must differ from.
    const auto replacement = draw(NO_FONT_HAS);
    ASSERT_NE(replacement, nullptr);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"party popper", "\U0001F389"},
        {"family", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"},
        {"CJK name", "\u674E\u5A1C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = draw(c.text);
        ASSERT_NE(picture, nullptr);
        // A different size already counts as a different picture, so this fails only when the text
        // came out pixel for pixel as the mark.
        EXPECT_FALSE(samePicture(*picture, *replacement)) << "drawn as the replacement mark";
    }
}

TEST_F(GlyphRunsTest, AFamilyShowsItsPeopleWithNothingForItsJoiners) {
    const auto joined = draw("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const auto people = draw("\U0001F468\U0001F469\U0001F467\U0001F466");
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(people, nullptr);
    // Equal size is part of the match, so the three U+200D joiners may add neither a mark nor any
    // width.
    EXPECT_TRUE(samePicture(*joined, *people));
}

TEST_F(GlyphRunsTest, OnlyWhatNoFontHasIsTheReplacementMark) {
    const auto unknown = draw("a" + NO_FONT_HAS + "b");
    const auto marked = draw("a\uFFFDb");
    ASSERT_NE(unknown, nullptr);
    ASSERT_NE(marked, nullptr);
    // The letters on both sides matter: "b" lands on the same pixels only if the unknown character
    // takes exactly the width of U+FFFD.
    EXPECT_TRUE(samePicture(*unknown, *marked));
}

TEST_F(GlyphRunsTest, MixedTextKeepsToItsWidthCutOrWrapped) {
    const std::string mixed = "Ann \U0001F389 \u674E\u5A1C and friends \U0001F468\U0001F469";
    engine::Text name;
    name.text = mixed;
    name.fontSize = 28;
    name.wrap = false;
    name.overflow = engine::TextOverflow::Ellipsis;
    // The text is laid out here at 150 wide, before shownText is read below to see what was kept
    // of it.
    const auto cut = name.glyphs(fx.engine().resources(), 150);
    ASSERT_NE(cut, nullptr);
    EXPECT_LE(cut->width(), 150);
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // check.
    EXPECT_EQ(name.shownText().rfind("Ann", 0), 0u);
    EXPECT_NE(name.shownText(), mixed);

    const auto line = draw(mixed);
    const auto wrapped = draw(mixed, 160, true);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width(), 160);
    // Two lines of the one-line height would only equal the doubled height, so passing takes more
    // than that.
    EXPECT_GT(wrapped->height(), line->height() * 2) << "wrapped onto several lines";
}

TEST(FallbackFontsTest, AGamesOwnFallbackFolderComesFirst) {
    enginetest::TempDir root;
    std::filesystem::create_directories(root.path() / "Fonts" / "Fallback");
    for (const char* name : {"b.ttf", "a.otf", "notes.txt"}) {
        std::ofstream(root.path() / "Fonts" / "Fallback" / name) << "x";
    }
    const auto files = engine::fallbackFontFiles(root.path());
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "a.otf");
    EXPECT_EQ(files[1].filename(), "b.ttf");
    for (const auto& file : files) {
        EXPECT_NE(file.filename(), "notes.txt");
    }
}

} // namespace
