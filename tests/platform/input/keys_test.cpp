/*
 * Turns key names and chord strings into keys and modifier bits, and checks that printed names
 * lead back to their keys and that malformed text gives no result.
 */
#include "platform/input/Keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Key;

TEST(KeysTest, EveryKeyIsFoundByTheNameItPrints) {
    // Casting the counter to Key needs the keys to be numbered from 0 without gaps up to KEY_COUNT
    // - 1.
    for (std::size_t i = 0; i < engine::KEY_COUNT; ++i) {
        const auto key = static_cast<Key>(i);
        const auto back = engine::keyFromName(engine::keyName(key));
        ASSERT_TRUE(back.has_value()) << engine::keyName(key);
        EXPECT_EQ(*back, key) << engine::keyName(key);
    }
}

struct ChordCase {
    const char* text;
    Key key;
    unsigned modifiers;
};

TEST(KeysTest, ChordsNameTheirModifiersBeforeTheKey) {
    // "return" and "enter" name the same key, and several modifiers combine as bits in one value.
    const ChordCase cases[] = {
        {"tab", Key::Tab, engine::MOD_NONE},
        {"shift+tab", Key::Tab, engine::MOD_SHIFT},
        {"ctrl+q", Key::Q, engine::MOD_CTRL},
        {"alt+return", Key::Return, engine::MOD_ALT},
        {"ctrl+shift+f11", Key::F11, engine::MOD_CTRL | engine::MOD_SHIFT},
        {"enter", Key::Return, engine::MOD_NONE},
        {"esc", Key::Escape, engine::MOD_NONE},
        {"7", Key::Digit7, engine::MOD_NONE},
        {"m", Key::M, engine::MOD_NONE},
        {"pagedown", Key::PageDown, engine::MOD_NONE},
    };
    for (const ChordCase& c : cases) {
        const auto chord = engine::chordFromName(c.text);
        ASSERT_TRUE(chord.has_value()) << c.text;
        EXPECT_EQ(chord->key, c.key) << c.text;
        EXPECT_EQ(chord->modifiers, c.modifiers) << c.text;
    }
}

TEST(KeysTest, UnknownNamesAndModifiersAreRefused) {
    // Covers empty text, unknown keys, an unknown modifier, a missing key after the plus, and
    // "ctrl+ctrl", which has a modifier where the key belongs.
    for (const char* text : {"", "spacebar", "hyper+a", "shift+", "+", "f13", "ctrl+ctrl", "ab"}) {
        EXPECT_FALSE(engine::chordFromName(text).has_value()) << text;
    }
}

} // namespace
