#pragma once
// The keyboard keys the game and its input scripts can name, and the modifier keys held with
// them. Names are lower case, as the input script writes them ("tab", "f11", "a", "pageup").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Letters and digits run in order, so Key::A + n is the n-th letter.
enum class Key : std::uint8_t {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Backspace, Tab, Return, Escape, Space, Delete, Insert,
    Up, Down, Left, Right, Home, End, PageUp, PageDown,
    Count
    // clang-format on
};

inline constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);

// Modifier keys, as bits.
enum Modifier : unsigned {
    MOD_NONE = 0,
    MOD_SHIFT = 1u << 0,
    MOD_CTRL = 1u << 1,
    MOD_ALT = 1u << 2,
};

std::optional<Key> keyFromName(std::string_view name);
std::string keyName(Key key);

// A key with the modifiers written before it: "tab", "shift+tab", "ctrl+q", "alt+return".
struct KeyChord {
    Key key = Key::Escape;
    unsigned modifiers = MOD_NONE;
};
std::optional<KeyChord> chordFromName(std::string_view name);

} // namespace engine
