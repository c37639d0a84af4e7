/*
 * Keeps a one-line field's text as whole UTF-8 characters while it is typed and erased, then shows
 * it. Typing and erasing change only the string; refreshDisplay() copies it to the child label and
 * works out the caret's blink, and draw() places the caret and highlight by measuring the label's
 * glyph picture. An edit is therefore seen only once refreshDisplay() has run.
 */
#include "platform/ui/InputField.h"

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace engine {

// Counts the bytes that are not continuation bytes (10xxxxxx), since each character has exactly
// one such byte: "é" is C3 A9 and counts as 1.
std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        n += (c & 0xC0u) != 0x80u ? 1 : 0;
    }
    return n;
}

namespace {

// The byte length of the well-formed UTF-8 character at s[i] (no overlong forms, surrogates or
// code points past U+10FFFF), or 0 when the bytes there are not one.
std::size_t wellFormedAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = byte(0);
    std::size_t len = 0;
    // Bounds for the second byte only, where overlong forms, surrogates and too large code points
    // show; later bytes have the plain range 80 to BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c < 0x80) {
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        // After E0 a second byte below A0 would be overlong, and after ED one above 9F would be a
        // surrogate (U+D800 and up).
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off at the end of the text is never read past
    // it.
    if (i + len > s.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < len; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return len;
}

} // namespace

void InputField::type(std::string_view typed) {
    if (!interactable) {
        return;
    }
    // Cleared before the loop, so the replacement text has the whole character limit to itself.
    if (allSelected_ && !typed.empty()) {
        text.clear();
        allSelected_ = false;
    }
    std::size_t i = 0;
    while (i < typed.size()) {
        const auto c = static_cast<unsigned char>(typed[i]);
        const std::size_t len = wellFormedAt(typed, i);
        if (len == 0) {
            ++i; // a byte that is no part of a UTF-8 character is dropped, so only text is stored
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            ++i; // control characters never enter a one-line field
            continue;
        }
        // Counted again for each character because `text` grows in this loop: with a limit of 3
        // and "ab" stored, typing "cde" adds "c" and stops.
        if (characterLimit > 0 && utf8Length(text) >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        text.append(typed.substr(i, len));
        i += len;
    }
}

void InputField::backspace() {
    if (!interactable) {
        return;
    }
    if (allSelected_) {
        text.clear();
        allSelected_ = false;
        return;
    }
    // Continuation bytes are popped until the byte that starts the character has gone too: "aé"
    // loses A9, then C3, and "a" stays.
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0u) != 0x80u) {
            break;
        }
    }
}

void InputField::refreshDisplay(double time) {
    if (SceneObject* label = gameObject().findChild("Text")) {
        if (auto* t = label->getComponent<Text>()) {
            // The caret is drawn by the renderer, so the label always holds the plain text.
            t->text = text;
            // On for the first half of each unit of `time`: 3.2 shows the caret, 3.7 hides it.
            caretVisible_ = focused_ && std::fmod(time, 1.0) < 0.5;
        }
    }
    if (SceneObject* placeholder = gameObject().findChild("Placeholder")) {
        if (auto* t = placeholder->getComponent<Text>()) {
            t->enabled = text.empty() && !focused_;
        }
    }
}

void InputField::draw(Painter& painter, const ScreenQuad&) {
    if (!caretVisible() && !allSelected_) {
        return;
    }
    SceneObject* label = gameObject().findChild("Text");
    if (label == nullptr) {
        return;
    }
    auto* t = label->getComponent<Text>();
    const RectTransform* lr = label->rectTransform();
    if (t == nullptr || lr == nullptr) {
        return;
    }
    const ScreenQuad lq = screenQuad(*lr);
    // Asked for with the same width and density as Text::draw uses, so both share the label's one
    // cached picture; other values would have it made anew.
    const auto g = t->glyphs(painter.resources(), t->lineWidth(static_cast<int>(lr->size().x)),
                             painter.pixelScale());
    const float textWidth = g ? g->screenSize().x : 0.0f;
    // TextAnchor runs in rows of three, so the remainder is the column: MiddleRight is 5, giving
    // 2, the right.
    const int column = static_cast<int>(t->alignment) % 3;
    const float left = lq.center.x - lq.size.x * 0.5f;
    // The right end of the shown text, from which the highlight reaches back by the text's width.
    const float x = column == 0   ? left + textWidth
                    : column == 1 ? lq.center.x + textWidth * 0.5f
                                  : left + lq.size.x;
    const float h = static_cast<float>(t->fontSize) * 1.1f;
    if (allSelected_) {
        const Color highlight{0.2f, 0.45f, 1.0f, 0.35f};
        painter.fillRect({x - textWidth - 1.0f, lq.center.y - h * 0.5f, textWidth + 2.0f, h},
                         highlight);
    }
    if (caretVisible()) {
        painter.fillRect({x + 1.0f, lq.center.y - h * 0.5f, 2.0f, h}, t->color);
    }
}

} // namespace engine
