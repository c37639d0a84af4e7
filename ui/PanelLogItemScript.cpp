/*
 * Copies a history row's values into its labels once, at start, so values set later do not show. A
 * label that cannot be found is logged and skipped while the rest are still filled.
 */
#include "ui/PanelLogItemScript.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

PanelLogItemScript::PanelLogItemScript() {
    // These names are the keys a scene or template uses to wire the labels.
    bindField("textItemDate", &textItemDate);
    bindField("textItemTime", &textItemTime);
    bindField("textItemAmount", &textItemAmount);
    bindField("textItemInfo", &textItemInfo);
}

void PanelLogItemScript::start() {
    if (engine::Text* date = labelOf(textItemDate, "textItemDate")) {
        date->text = ItemDate;
    }
    if (engine::Text* time = labelOf(textItemTime, "textItemTime")) {
        time->text = ItemTime;
    }
    if (engine::Text* amount = labelOf(textItemAmount, "textItemAmount")) {
        amount->text = ItemAmount;
        amount->color = ItemAmountColor;
    }
    if (engine::Text* info = labelOf(textItemInfo, "textItemInfo")) {
        info->text = ItemInfo;
        // Must follow the text assignment, because the height is measured from the label's text.
        fitToDescription(*info);
    }
}

engine::Text* PanelLogItemScript::labelOf(const engine::ObjectRef& field,
                                          std::string_view fieldName) const {
    // An unset reference and an object without a Text component both end up as null here.
    engine::Text* label = field ? field->getComponent<engine::Text>() : nullptr;
    if (label == nullptr) {
        engine::Log::error("PanelLogItemScript on \"" + gameObject().name() +
                           "\": " + std::string(fieldName) + " is not a text label");
    }
    return label;
}

void PanelLogItemScript::fitToDescription(engine::Text& info) {
    engine::RectTransform* row = gameObject().rectTransform();
    const engine::RectTransform* box = info.gameObject().rectTransform();
    if (row == nullptr || box == nullptr) {
        return;
    }
    // The same wrap width the renderer uses, so the picture made here is the one it draws.
    const auto glyphs = info.glyphs(engine().resources(), static_cast<int>(box->size().x));
    if (!glyphs) {
        return;
    }
    // Only the excess is added: text 60 high in a box of 40 makes the row 20 taller, while shorter
    // text leaves it unchanged.
    const float overflow = glyphs->screenSize().y - box->size().y;
    if (overflow > 0.0f) {
        row->sizeDelta.y += overflow;
    }
}
