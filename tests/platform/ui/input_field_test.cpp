/*
 * Drives a text input field through taps, typed text and key presses, and checks what it stores,
 * what its child label shows and when it holds the focus. The fixture writes a form with one
 * field, loads it and runs a frame; the tests then act on the live component, found by its path.
 * Focus decides whether text sent through the engine arrives, so those tests tap the field first.
 * The checks on malformed bytes and control characters call the field's own type() instead.
 */
#include "platform/ui/InputField.h"

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enginetest::EngineFixture;

// The 300 x 60 field is centred here and spans y 450 to 510, counted from the bottom, so the
// second point lies 350 below it.
const engine::Vec2 FIELD{270, 480};
const engine::Vec2 OUTSIDE{270, 100};

class InputFieldTest : public ::testing::Test {
protected:
    // The scene file has to be written before load() can read it. The first test expects focus
    // after just this load and one frame, without a tap.
    InputFieldTest() {
        assets.writeScene("Form", R"({"objects": [
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Name", "rect": {"sizeDelta": [300, 60]},
                 "components": [{"type": "Image"}, {"type": "InputField", "characterLimit": 8}],
                 "children": [
                    {"name": "Text", "rect": {"stretch": true}, "components": [{"type": "Text"}]},
                    {"name": "Placeholder", "rect": {"stretch": true},
                     "components": [{"type": "Text", "text": "Your name"}]}
                 ]}
            ]}
        ]})");
        fx.load("Form");
        fx.frame();
    }
    // Looked up again on every call and dereferenced unchecked, so the scene must be loaded and
    // its object names must match the path.
    engine::InputField& field() {
        return *fx.scene().findPath("Canvas/Name")->getComponent<engine::InputField>();
    }
    engine::Text& shown() {
        return *fx.scene().findPath("Canvas/Name/Text")->getComponent<engine::Text>();
    }
    engine::Text& placeholder() {
        return *fx.scene().findPath("Canvas/Name/Placeholder")->getComponent<engine::Text>();
    }
    // One call is one key press; the frame lets the field handle it before the caller looks at the
    // text.
    void backspace() {
        fx.engine().input().pressKey(engine::Key::Backspace);
        fx.frame();
    }

    enginetest::TestAssets assets;
    // Declared after the assets because members are initialised in order and this one needs their
    // path.
    EngineFixture fx{assets.path()};
};

TEST_F(InputFieldTest, TheOnlyFieldTakesTheTypingAtOnceAndAfterLosingItOnlyATapGivesItBack) {
    EXPECT_TRUE(field().focused()) << "typing before a click must not be lost";
    fx.tap(OUTSIDE);
    fx.type("ignored");
    EXPECT_EQ(field().text, "");
    EXPECT_TRUE(placeholder().enabled);

    fx.tap(FIELD);
    EXPECT_TRUE(field().focused());
    fx.type("Bob");
    EXPECT_EQ(field().text, "Bob");
    EXPECT_EQ(shown().text, "Bob") << "the child \"Text\" shows what was typed";
    EXPECT_FALSE(placeholder().enabled);
}

// The text is 8 bytes but 4 characters: the first backspace takes four bytes, the second two. Of
// the last three presses, two remove "o" and "Z" and the third meets an empty field, which must
// stay empty.
TEST_F(InputFieldTest, BackspaceRemovesWholeUtf8Characters) {
    fx.tap(FIELD);
    fx.type("Zoë");
    fx.type("😀");
    EXPECT_EQ(field().text, "Zoë😀");
    backspace();
    EXPECT_EQ(field().text, "Zoë");
    backspace();
    EXPECT_EQ(field().text, "Zo");
    EXPECT_EQ(shown().text, "Zo");
    backspace();
    backspace();
    backspace();
    EXPECT_EQ(field().text, "");
    EXPECT_EQ(shown().text, "");
}

// The first five letters are 10 bytes, already past 8 if bytes were counted. The second batch is
// cut, not refused: three of its five letters fit.
TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    fx.tap(FIELD);
    fx.type("ééééé");
    fx.type("ñññññ");
    EXPECT_EQ(field().text, "éééééñññ");
    EXPECT_EQ(engine::utf8Length(field().text), 8u);
}

// Whatever bytes reach the field, only well-formed UTF-8 is kept, so only text is stored.
TEST_F(InputFieldTest, BytesThatAreNotUtf8AreDropped) {
    struct Case {
        const char* label;
        std::string typed;
        std::string kept;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\x80B"
    // would be one escape, not a byte and a letter.
    const Case cases[] = {
        {"lone continuation byte",
         "A\x80"
         "B",
         "AB"},
        {"cut-off sequence at the end", "Zo\xC3", "Zo"},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         "ab"},
        {"surrogate half", "x\xED\xA0\x80y", "xy"},
        {"past U+10FFFF", "q\xF4\x90\x80\x80r", "qr"},
        {"0xFF byte",
         "\xFF"
         "ok",
         "ok"},
        {"valid four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    fx.tap(FIELD);
    // Clearing the text keeps the cases independent and leaves each one the full limit of 8
    // characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        field().text.clear();
        field().type(c.typed);
        EXPECT_EQ(field().text, c.kept);
    }
}

TEST_F(InputFieldTest, ReturnOrATapElsewhereEndsTheTyping) {
    fx.tap(FIELD);
    fx.type("Al");
    fx.engine().input().pressKey(engine::Key::Return);
    fx.frame();
    EXPECT_FALSE(field().focused());
    fx.type("x");
    EXPECT_EQ(field().text, "Al");

    fx.tap(FIELD);
    fx.tap(OUTSIDE);
    EXPECT_FALSE(field().focused());
    fx.type("y");
    EXPECT_EQ(field().text, "Al");
}

// The field already had the focus from the fixture's first frame, so this also covers one that is
// switched off while it has the typing.
TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocusAndNoText) {
    field().interactable = false;
    fx.tap(FIELD);
    EXPECT_FALSE(field().focused());
    fx.type("Eve");
    EXPECT_EQ(field().text, "");
}

// The field here belongs to no scene and was never focused, so the filtering is shown to happen in
// type() itself.
TEST(InputFieldTextTest, ControlCharactersNeverEnterTheField) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {{"a\nb", "ab"},
                          {"tab\there", "tabhere"},
                          {"\x7f"
                           "del",
                           "del"},
                          {"plain", "plain"}};
    for (const Case& c : cases) {
        engine::InputField f;
        f.type(c.typed);
        EXPECT_EQ(f.text, c.kept) << c.typed;
    }
}

} // namespace
