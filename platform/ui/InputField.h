#pragma once
// A one-line text entry. A tap focuses it; typed text goes in until it loses focus. Its child
// "Text" shows the text and its child "Placeholder" shows while it is empty.

#include "platform/core/Component.h"
#include "platform/render/UiDrawable.h"

#include <string>

namespace engine {

class InputField : public Component, public UiDrawable {
public:
    SCENE_TYPE_NAME(InputField)

    std::string text;
    int characterLimit = 0; // in characters (code points); 0 = no limit
    bool interactable = true;

    bool focused() const { return focused_ && interactable; }
    void setFocused(bool focused) {
        focused_ = focused && interactable;
        allSelected_ = allSelected_ && focused_;
    }
    // Adds typed UTF-8 text, keeping the character limit; replaces the text when all of it is
    // selected.
    void type(std::string_view typed);
    // Removes the last character (a whole UTF-8 sequence), or all of a selected text.
    void backspace();
    // Ctrl+A: the whole text selected, shown highlighted, until typing, Backspace or the loss
    // of focus.
    void selectAll() { allSelected_ = focused() && !text.empty(); }
    bool allSelected() const { return allSelected_; }
    // Shows the text (with a caret while focused) and the placeholder on the children.
    void refreshDisplay(double time);

    bool caretVisible() const { return caretVisible_; }
    // The caret, after the end of the text its child "Text" shows, while it blinks on.
    void draw(Painter& painter, const ScreenQuad& quad) override;
    int drawOrder() const override { return OVERLAY; }

private:
    bool focused_ = false;
    bool caretVisible_ = false;
    bool allSelected_ = false;
};

// Number of code points in UTF-8 text.
std::size_t utf8Length(std::string_view text);

} // namespace engine
