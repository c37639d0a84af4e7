/*
 * Checks how a label turns its text into a glyph picture: when the picture is reused or made
 * again, how wrapping, the length bound and the overflow rules shape it, and when a masked label
 * gets none. Most tests call glyphs() with a width on a label outside any scene, then read
 * shownText() to learn what was really drawn. A label remembers its last picture, so the order of
 * setting changes and glyphs() calls matters. The masking test instead loads a scene and lets a
 * headless renderer decide which labels to draw.
 */
#include "platform/ui/Text.h"

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

#include "platform/assets/Resources.h"
#include "platform/backend/Backend.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The engine is here only to supply the resources that glyphs() needs. Each test gets a new
// fixture, so the label starts with its default settings.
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
    // Pointers are compared, not pixels: the very same picture object must come back.
    EXPECT_EQ(text.glyphs(resources(), 460), first) << "not made again every frame";
    text.color = {1, 0, 0, 1};
    EXPECT_EQ(text.glyphs(resources(), 460), first) << "colour is a tint, not a new picture";
}

TEST_F(TextTest, EachSettingThatShapesTheGlyphsMakesThemAgain) {
    text.text = "Hello";
    auto last = text.glyphs(resources(), 300);
    ASSERT_NE(last, nullptr);
    // Compares with the previous picture and then remembers the new one, so each check below
    // answers for the one setting changed just before it. Without that update, every later check
    // would pass because of the first change.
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
    // The last changed() call left the picture for width 300 in "last", so only the width differs
    // here.
    auto narrow = text.glyphs(resources(), 40);
    EXPECT_NE(narrow, last) << "wrap width";
}

// Text and width are the same in both calls. Without wrapping the picture runs past 120 and is
// lower, because it holds one line instead of several.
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

// Huge text (a 10 MB history row, a share address) once overflowed SDL_ttf's stack; a label
// draws a bounded prefix and keeps its text whole.
TEST_F(TextTest, HugeTextIsDrawnAsABoundedPrefixAndKeptWhole) {
    const std::size_t max = engine::Text::MAX_SHOWN_CHARACTERS;
    struct Case {
        const char* label;
        std::string text;
        bool wrap;
        std::string shown;
    };
    const std::string e = "\u00e9"; // two bytes, one character
    std::string accents;
    // One character over the limit, so the text must be cut. It has 2 * (max + 1) bytes, and the
    // expected prefix is 2 * max bytes, which is exactly max characters; a limit counted in bytes
    // would keep only half of them.
    for (std::size_t i = 0; i < max + 1; ++i) {
        accents += e;
    }
    // The ellipsis is added on top of the limit and only when something was cut: a text of exactly
    // max characters is shown without one.
    const Case cases[] = {
        {"10 MB wrapped", std::string(10'000'000, 'w'), true, std::string(max, 'w') + "\u2026"},
        {"10 MB one line", std::string(10'000'000, 'w'), false, std::string(max, 'w') + "\u2026"},
        {"just the limit", std::string(max, 'a'), true, std::string(max, 'a')},
        {"multi-byte characters", accents, true, accents.substr(0, 2 * max) + "\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Text label;
        label.text = c.text;
        label.fontSize = 12;
        label.wrap = c.wrap;
        // glyphs() comes first because shownText() reports what was drawn, while the text field
        // must still hold all of the input.
        EXPECT_NE(label.glyphs(resources(), 500), nullptr);
        EXPECT_EQ(label.shownText(), c.shown);
        EXPECT_EQ(label.text, c.text);
    }
}

// There are two ways to have nothing to draw, the default empty text and a font size of 0. Both
// give null rather than an empty picture, so a caller has to check for it.
TEST_F(TextTest, EmptyTextHasNoPicture) {
    EXPECT_EQ(text.glyphs(resources(), 100), nullptr);
    text.text = "x";
    text.fontSize = 0;
    EXPECT_EQ(text.glyphs(resources(), 100), nullptr);
}

TEST_F(TextTest, OneLineOverflowRulesKeepTheDrawnTextInsideTheWidth) {
    const std::string ellipsis = "\u2026";
    struct Case {
        const char* what;
        std::string text;
        engine::TextOverflow overflow;
        int width;
        std::string shown; // empty: only checked to fit
    };
    // How many letters fit depends on the font's metrics, so the cut cases leave the expected text
    // empty and are checked by their properties instead.
    const Case cases[] = {
        {"short text is left alone", "Ann", engine::TextOverflow::Ellipsis, 200, "Ann"},
        {"long name cut with an ellipsis", "WWWWWWWWWWWWWWWWWWWW", engine::TextOverflow::Ellipsis,
         200, ""},
        {"accented letters cut whole",
         "\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9",
         engine::TextOverflow::Ellipsis, 120, ""},
        {"a field keeps the end being typed", "abcdefghijklmnopqrstuvwxyz",
         engine::TextOverflow::KeepEnd, 150, ""},
        {"no rule draws it all", "WWWWWWWWWWWWWWWWWWWW", engine::TextOverflow::Overflow, 200,
         "WWWWWWWWWWWWWWWWWWWW"},
    };
    for (const Case& c : cases) {
        engine::Text label;
        label.text = c.text;
        label.fontSize = 28;
        label.fontStyle = engine::FontStyle::Bold;
        label.wrap = false;
        label.overflow = c.overflow;
        const auto glyphs = label.glyphs(resources(), c.width);
        ASSERT_NE(glyphs, nullptr) << c.what;
        EXPECT_EQ(label.text, c.text) << c.what << ": the text itself stays whole";
        // Cases with a known result end here; those left must both fit the width and be shorter
        // than the full text.
        if (!c.shown.empty()) {
            EXPECT_EQ(label.shownText(), c.shown) << c.what;
            continue;
        }
        EXPECT_LE(glyphs->width(), c.width) << c.what;
        EXPECT_LT(label.shownText().size(), c.text.size()) << c.what;
        if (c.overflow == engine::TextOverflow::Ellipsis) {
            const std::string& shown = label.shownText();
            // Stops the test before the subtraction below could wrap around on a text shorter than
            // the ellipsis, which is three bytes in UTF-8.
            ASSERT_GE(shown.size(), ellipsis.size()) << c.what;
            EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << c.what;
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the shown part without its ellipsis is a prefix of the text.
            EXPECT_EQ(c.text.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u)
                << c.what << ": " << shown;
        } else {
            const std::string& shown = label.shownText();
            // The shown part must be the exact tail of the text, with no ellipsis in front. The
            // size check below keeps a result of just a few letters from passing.
            EXPECT_EQ(c.text.substr(c.text.size() - shown.size()), shown) << c.what;
            EXPECT_GT(shown.size(), 3u) << c.what;
        }
    }
}

// Labels in a masked list: one whose picture cannot reach the mask is not rasterised at all; one
// whose picture may reach it (a line taller than its box, wrapped lines growing towards the
// mask) is.
TEST(TextClipTest, OnlyLabelsThatCannotReachTheMaskAreLeftUnrasterised) {
    struct Case {
        const char* name;
        float y;      // the label box's centre, from the mask's centre (mask 100 high)
        float height; // of the label box
        const char* alignment;
        bool wrap;
        bool rasterised;
    };
    // The mask covers -50 to 50. The thin box spans -56 to -52, wholly outside, but a line of size
    // 24 centred on it reaches up to about -42. For wrapped text the alignment decides: LowerLeft
    // lines grow upwards and UpperLeft lines downwards, so the same far box may or may not reach
    // the mask. "Row" is too short to wrap, so the decision rests on where lines could go, not on
    // where they end up.
    const Case cases[] = {
        {"Inside", 0, 30, "MiddleLeft", false, true},
        {"FarBelowOneLine", -400, 30, "MiddleLeft", false, false},
        {"FarBelowWrappedDown", -400, 30, "UpperLeft", true, false},
        {"FarBelowWrappedUp", -400, 30, "LowerLeft", true, true},
        {"FarAboveWrappedUp", 400, 30, "LowerLeft", true, false},
        {"FarAboveWrappedDown", 400, 30, "UpperLeft", true, true},
        {"ThinBoxJustBelow", -54, 4, "MiddleLeft", false, true},
    };
    std::string labels;
    // Each case becomes one label under the mask, named after the case so that it can be found
    // again below.
    for (const Case& c : cases) {
        labels += std::string(labels.empty() ? "" : ",") + R"({"name": ")" + c.name +
                  R"(", "rect": {"anchoredPosition": [0, )" + std::to_string(c.y) +
                  R"(], "sizeDelta": [200, )" + std::to_string(c.height) +
                  R"(]}, "components": [{"type": "Text", "text": "Row", "fontSize": 24,
                     "alignment": ")" +
                  c.alignment + R"(", "wrap": )" + (c.wrap ? "true" : "false") + "}]}";
    }
    enginetest::TestAssets assets;
    assets.writeScene("Masked", R"({"objects": [{"name": "Canvas", "components": [{"type":
        "Canvas"}], "children": [{"name": "Mask", "rect": {"sizeDelta": [300, 100]},
        "components": [{"type": "RectMask2D"}], "children": [)" +
                                    labels + "]}]}]}");
    enginetest::EngineFixture fx{assets.path()};
    fx.load("Masked");
    const auto backend = engine::makeHeadlessBackend(540, 960, enginetest::FRAME);
    // No frame is run and glyphs() is not called here, so this one render is what makes the
    // labels' pictures.
    backend->renderer().render(fx.scene(), fx.engine().resources());
    for (const Case& c : cases) {
        auto* label = fx.scene().findPath(std::string("Canvas/Mask/") + c.name);
        ASSERT_NE(label, nullptr) << c.name;
        // The shown text is set when a label is rasterised, so it equals "Row" only for labels the
        // renderer did not skip.
        EXPECT_EQ(label->getComponent<engine::Text>()->shownText() == "Row", c.rasterised)
            << c.name;
    }
}

} // namespace
