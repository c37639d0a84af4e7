/*
 * Translates key names to Key values and back, and parses chords such as "ctrl+q" by stripping
 * modifiers from the front and handing the rest to keyFromName. Letters and digits are computed
 * from enum offsets, while the other keys' names sit in one table used in both directions.
 */
#include "platform/input/Keys.h"

#include <array>

namespace engine {
namespace {

// Must list names in enum order from Key::F1 on, since lookups add or subtract that offset; 36 is
// the 26 letters plus 10 digits.
constexpr std::array<std::string_view, KEY_COUNT - 36> NAMED = {
    "f1",     "f2",  "f3",   "f4",        "f5",    "f6",     "f7",     "f8",     "f9",
    "f10",    "f11", "f12",  "backspace", "tab",   "return", "escape", "space",  "delete",
    "insert", "up",  "down", "left",      "right", "home",   "end",    "pageup", "pagedown"};

Key at(std::size_t index) {
    return static_cast<Key>(index);
}

} // namespace

std::optional<Key> keyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return at(static_cast<std::size_t>(name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return at(static_cast<std::size_t>(Key::Digit0) + static_cast<std::size_t>(name[0] - '0'));
    }
    if (name == "enter") {
        return Key::Return;
    }
    if (name == "esc") {
        return Key::Escape;
    }
    // "f11" sits at index 10, giving Key::F1 + 10; an empty or unknown name matches nothing.
    for (std::size_t i = 0; i < NAMED.size(); ++i) {
        if (NAMED[i] == name) {
            return at(static_cast<std::size_t>(Key::F1) + i);
        }
    }
    return std::nullopt;
}

std::string keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    if (key <= Key::Z) {
        return std::string(1, static_cast<char>('a' + i));
    }
    if (key <= Key::Digit9) {
        return std::string(1, static_cast<char>('0' + (i - static_cast<std::size_t>(Key::Digit0))));
    }
    // Key::Count and anything beyond it would index past the table, so they fall through to "?".
    if (key < Key::Count) {
        return std::string(NAMED[i - static_cast<std::size_t>(Key::F1)]);
    }
    return "?";
}

std::optional<KeyChord> chordFromName(std::string_view name) {
    KeyChord chord;
    while (true) {
        const auto plus = name.find('+');
        // A trailing plus ends the loop, so "ctrl+" reaches keyFromName whole and fails there.
        if (plus == std::string_view::npos || plus + 1 == name.size()) {
            break;
        }
        const std::string_view mod = name.substr(0, plus);
        if (mod == "shift") {
            chord.modifiers |= MOD_SHIFT;
        } else if (mod == "ctrl") {
            chord.modifiers |= MOD_CTRL;
        } else if (mod == "alt") {
            chord.modifiers |= MOD_ALT;
        } else {
            return std::nullopt;
        }
        name.remove_prefix(plus + 1);
    }
    const auto key = keyFromName(name);
    if (!key) {
        return std::nullopt;
    }
    chord.key = *key;
    return chord;
}

} // namespace engine
