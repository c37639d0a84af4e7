#pragma once
// Where the window first opens: the game's portrait shape, as large as fits the display's usable
// area (its height at most 90 % of it), centred there, never smaller than the minimum.

namespace engine {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Share of the usable area's height (and width) the first window may take, in percent.
inline constexpr int FIRST_WINDOW_PERCENT = 90;

// The smallest label a scene sets is this many screen units high, and text reads from this many
// pixels up; the window never gets so small that the smallest label drops below it.
inline constexpr int SMALLEST_LABEL_SIZE = 16;
inline constexpr int READABLE_TEXT_PIXELS = 11;

// The smallest window the game lets the player make: the view at the scale that keeps every
// label readable (eleven sixteenths of it on each side).
PixelRect minimumWindowSize(int viewWidth, int viewHeight);

// The first window for a view of viewWidth x viewHeight on a display whose usable area (the
// screen less panels and docks) is `usable`.
PixelRect firstWindowRect(PixelRect usable, int viewWidth, int viewHeight);

} // namespace engine
