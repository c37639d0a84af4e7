#include "platform/ui/Text.h"

#include "support/EngineFixture.h"

#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

namespace {

class TextTest : public ::testing::Test {
protected:
    engine::Resources& resources() { return fx.engine().resources(); }
    enginetest::EngineFixture fx;
    engine::Text text;
};

TEST_F(TextTest, UnchangedTextReusesItsGlyphPicture) {
    text.text = "Pressed 1 time";
    text.fontSize = 30;
    const auto first = text.glyphs(resources(), 460);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->width(), 0);
    EXPECT_EQ(text.glyphs(resources(), 460), first) << "not made again every frame";
    text.color = {1, 0, 0, 1};
    EXPECT_EQ(text.glyphs(resources(), 460), first) << "colour is a tint, not a new picture";
}

TEST_F(TextTest, EachSettingThatShapesTheGlyphsMakesThemAgain) {
    text.text = "Hello";
    auto last = text.glyphs(resources(), 300);
    ASSERT_NE(last, nullptr);
    const auto changed = [&] {
        auto now = text.glyphs(resources(), 300);
        const bool differs = now != last;
        last = now;
        return differs;
    };
    text.text = "Hello!";
    EXPECT_TRUE(changed()) << "text";
    text.fontSize = 20;
    EXPECT_TRUE(changed()) << "size";
    text.fontStyle = engine::FontStyle::Bold;
    EXPECT_TRUE(changed()) << "style";
    text.font = "Fonts/DejaVuSans-Bold";
    EXPECT_TRUE(changed()) << "font";
    auto narrow = text.glyphs(resources(), 40);
    EXPECT_NE(narrow, last) << "wrap width";
}

TEST_F(TextTest, LongTextWrapsToTheWidth) {
    text.text = "a long line of words that cannot fit in a narrow label";
    text.fontSize = 20;
    const auto wrapped = text.glyphs(resources(), 120);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width(), 120);
    text.wrap = false;
    const auto oneLine = text.glyphs(resources(), 120);
    ASSERT_NE(oneLine, nullptr);
    EXPECT_GT(oneLine->width(), 120);
    EXPECT_LT(oneLine->height(), wrapped->height());
}

TEST_F(TextTest, EmptyTextHasNoPicture) {
    EXPECT_EQ(text.glyphs(resources(), 100), nullptr);
    text.text = "x";
    text.fontSize = 0;
    EXPECT_EQ(text.glyphs(resources(), 100), nullptr);
}

} // namespace
