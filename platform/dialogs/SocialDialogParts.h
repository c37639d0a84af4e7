#pragma once
// The pieces the local social network's dialogs are built from, in the look of the game's own
// panels: a dimmed screen under a framed window, gold titles, white text, rounded buttons.

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Button;
class Image;
class InputField;
class Resources;
class SceneObject;

namespace dialogparts {

inline constexpr Color TITLE_GOLD{1.0f, 0.84f, 0.3f, 1.0f};
inline constexpr Color BODY_WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color NOTE_LAVENDER{0.82f, 0.76f, 0.95f, 1.0f};
inline constexpr Color WARNING_RED{1.0f, 0.5f, 0.45f, 1.0f};
inline constexpr Color DIM{0.02f, 0.01f, 0.06f, 0.78f};
inline constexpr Color INSET{0.05f, 0.02f, 0.12f, 0.55f};

// Where a UI object sits in its parent, as a scene file's "rect" gives it.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100.0f, 100.0f};
};

// Centred in the parent, moved by `offset`.
Place centred(Vec2 offset, Vec2 size);
// A box hung `offset` below the middle of the parent's top edge.
Place top(Vec2 offset, Vec2 size);
// A full-width band `top` pixels below the parent's top edge, `inset` in from each side.
Place band(float top, float height, float inset);
// Pinned to the parent's bottom edge, `offset` from its middle.
Place bottom(Vec2 offset, Vec2 size);
// Covers the parent, less `margin` on each side.
Place fill(Vec2 margin = {});

// A new UI object under `parent`.
SceneObject& uiObject(SceneObject& parent, std::string name, const Place& place);
// A picture from the game's sprites; a plain `fallback` rectangle when the sprite is missing.
Image& picture(Resources& resources, SceneObject& object, std::string_view sprite, Color fallback);

struct LabelStyle {
    int size = 21;
    Color color = BODY_WHITE;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
};
Text& label(SceneObject& parent, std::string name, const Place& place, std::string text,
            const LabelStyle& style);

// A rounded game button with a bold white caption; `onClick` runs when it is tapped.
Button& button(Resources& resources, SceneObject& parent, std::string name, const Place& place,
               std::string_view sprite, std::string caption, std::function<void()> onClick);

// A one-line entry on a white field, with a grey placeholder while it is empty.
InputField& inputField(SceneObject& parent, std::string name, const Place& place, std::string text,
                       std::string placeholder, int characterLimit);

// A link laid out in lines of at most about `maxChars`, broken after its '/', '?' and '&' so
// that no word of it is cut; a piece longer than a line is left to the label's own wrapping.
std::string linkLines(std::string_view link, std::size_t maxChars);

// The site a link leads to, as a card names it: the host (and port) between "://" and the
// path, without any user name; the link itself when it names no host.
std::string linkSite(std::string_view link);

// ASCII letters in capitals, everything else as it is: titles are set in capitals.
std::string capitals(std::string text);

} // namespace dialogparts
} // namespace engine
