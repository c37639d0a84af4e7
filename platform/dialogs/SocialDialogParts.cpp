/*
 * Builds the widgets the dialogs are made of and prepares link and title text for them. The
 * placement functions turn distances into anchors, pivot, position and size, which uiObject copies
 * onto the RectTransform of a new child. The widget functions add their components on top and
 * return references to objects that the scene owns. The string functions at the end work on their
 * arguments alone.
 */
#include "platform/dialogs/SocialDialogParts.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

#include <utility>
#include <vector>

namespace engine::dialogparts {
namespace {

constexpr int CAPTION_SIZE = 28;
constexpr int FIELD_TEXT_SIZE = 30;
constexpr float FIELD_MARGIN = 36.0f;
constexpr Color FIELD_WHITE{1.0f, 1.0f, 1.0f, 0.96f};
constexpr Color FIELD_INK{0.12f, 0.06f, 0.24f, 1.0f};
constexpr Color PLACEHOLDER_GREY{0.55f, 0.5f, 0.62f, 1.0f};
constexpr Color BUTTON_FALLBACK{0.25f, 0.55f, 0.9f, 1.0f};

} // namespace

Place centred(Vec2 offset, Vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

// Positions count upwards, so a distance below the top edge is negated: 166 becomes -166. The
// pivot is the box's own top, so that is where its upper edge lies.
Place top(Vec2 offset, Vec2 size) {
    return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {offset.x, -offset.y}, size};
}

// The anchors span the parent's width, so the x size is a difference from it: an inset of 36 gives
// -72, a band 408 wide in a parent of 480.
Place band(float top, float height, float inset) {
    return {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, {-2.0f * inset, height}};
}

Place bottom(Vec2 offset, Vec2 size) {
    return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, offset, size};
}

Place fill(Vec2 margin) {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {-2.0f * margin.x, -2.0f * margin.y}};
}

SceneObject& uiObject(SceneObject& parent, std::string name, const Place& place) {
    SceneObject& object = parent.scene().createObject(std::move(name), &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

Image& picture(Resources& resources, SceneObject& object, std::string_view sprite, Color fallback) {
    auto& image = object.addComponent<Image>();
    image.sprite = resources.sprite(sprite);
    // The colour changes on this path alone; a found sprite is drawn with the Image's default
    // colour.
    if (!image.sprite) {
        Log::warning("Social dialog: missing sprite '" + std::string(sprite) + "'");
        image.color = fallback;
    }
    return image;
}

Text& label(SceneObject& parent, std::string name, const Place& place, std::string text,
            const LabelStyle& style) {
    SceneObject& object = uiObject(parent, std::move(name), place);
    auto& t = object.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = style.size;
    t.color = style.color;
    t.fontStyle = style.bold ? FontStyle::Bold : FontStyle::Normal;
    t.alignment = style.alignment;
    t.wrap = style.wrap;
    return t;
}

Button& button(Resources& resources, SceneObject& parent, std::string name, const Place& place,
               std::string_view sprite, std::string caption, std::function<void()> onClick) {
    SceneObject& object = uiObject(parent, std::move(name), place);
    picture(resources, object, sprite, BUTTON_FALLBACK);
    auto& b = object.addComponent<Button>();
    b.listeners.push_back(std::move(onClick));
    label(object, "Text", fill(), std::move(caption), {CAPTION_SIZE, BODY_WHITE, true});
    return b;
}

InputField& inputField(SceneObject& parent, std::string name, const Place& place, std::string text,
                       std::string placeholder, int characterLimit) {
    SceneObject& object = uiObject(parent, std::move(name), place);
    object.addComponent<Image>().color = FIELD_WHITE;
    auto& field = object.addComponent<InputField>();
    // text is moved from here, so the lines below read field.text instead.
    field.text = std::move(text);
    field.characterLimit = characterLimit;
    // fill takes the margin for each side, hence the half: 18 left and right leave 364 of a box
    // 400 wide.
    const Place inside = fill({FIELD_MARGIN * 0.5f, 0.0f});
    const LabelStyle ink{FIELD_TEXT_SIZE, FIELD_INK, false, TextAnchor::MiddleLeft, false};
    // A name longer than the box scrolls: the end being typed stays in view.
    label(object, "Text", inside, field.text, ink).overflow = TextOverflow::KeepEnd;
    LabelStyle grey = ink;
    grey.color = PLACEHOLDER_GREY;
    label(object, "Placeholder", inside, std::move(placeholder), grey).enabled = field.text.empty();
    return field;
}

// Cuts the link into pieces and packs them greedily. With maxChars 5, ab/cd?ef gives ab/, cd? and
// ef: 3 + 3 is over 5, so cd? starts a new line, and ef joins it because 3 + 2 just fits.
std::string linkLines(std::string_view link, std::size_t maxChars) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < link.size(); ++i) {
        const char c = link[i];
        if (c == '/' || c == '?' || c == '&') {
            pieces.push_back(link.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    // The tail after the last break character; there is none when the link ends with one.
    if (start < link.size()) {
        pieces.push_back(link.substr(start));
    }
    std::string out;
    std::size_t lineLength = 0;
    for (const std::string_view piece : pieces) {
        // The test for a started line keeps an overlong first piece from leaving a blank line
        // above it.
        if (lineLength > 0 && lineLength + piece.size() > maxChars) {
            out += '\n';
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out;
}

std::string linkSite(std::string_view link) {
    const std::size_t scheme = link.find("://");
    if (scheme == std::string_view::npos) {
        return std::string(link);
    }
    std::string_view rest = link.substr(scheme + 3);
    // The path must go before the '@' search, or an '@' in it would pass for the end of a user
    // name: me@host:80/a@b becomes me@host:80, then host:80. Without a path the search gives npos
    // and substr keeps everything.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t user = rest.rfind('@'); user != std::string_view::npos) {
        rest = rest.substr(user + 1);
    }
    return rest.empty() ? std::string(link) : std::string(rest);
}

std::string capitals(std::string text) {
    for (char& c : text) {
        // A plain range test does not depend on the locale, and the bytes of multi-byte UTF-8
        // characters fall outside it, so they stay whole.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace engine::dialogparts
