/*
 * Fills a scrolling list with the prize odds of the ticket kinds each time the panel is shown, and
 * destroys the rows when it closes. For each kind, `ShowPanel` gets a sheet from `oddsSheet` and
 * passes it to `addKind`, which turns it into text and calls `addRow` once per row; the order of
 * those calls is the order in which rows are created. `addRow` takes its measures and colours from
 * `lookOf`. The rows are tracked only by their tag, through which `emptyRows` finds them again.
 */
#include "ui/PanelOddsScript.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ticket/OddsSheet.h"

#include <stdexcept>

namespace {

// Local to this file, which is why `addRow` and `lookOf` take the style as a plain int.
enum RowStyle { HEADING, CAPTION, PRIZE, TOTAL, NOTE };

struct StyleLook {
    float height;
    int fontSize;
    bool bold;
    engine::Color labelColor;
    engine::Color valueColor;
    // A share of the row's width from 0 to 1: in a row 400 wide, 0.62 gives the label 248 and the
    // value 152. Not used for NOTE.
    float split; // where the label's part of the row ends and the value's begins
};

StyleLook lookOf(int style) {
    const engine::Color gold{1.0f, 0.84f, 0.3f, 1.0f};
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color lilac{0.82f, 0.76f, 0.95f, 1.0f};
    switch (style) {
    case HEADING:
        return {46.0f, 22, true, gold, gold, 0.62f};
    case CAPTION:
        return {28.0f, 18, false, lilac, lilac, 0.5f};
    case TOTAL:
        return {34.0f, 18, true, white, gold, 0.5f};
    case NOTE:
        // Nothing here makes a row grow with its text, so a longer note needs a larger height.
        return {66.0f, 17, false, lilac, lilac, 0.5f};
    // PRIZE rows come here, as would any value outside the enum.
    default:
        return {28.0f, 20, false, white, white, 0.5f};
    }
}

// Makes a child of the row that fills exactly the part between the two anchors, as the zero
// `sizeDelta` adds no margin. Text, font and colour are left to the caller.
engine::Text& addText(engine::Scene& scene, engine::SceneObject& row, const char* name,
                      engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                      engine::TextAnchor alignment) {
    engine::SceneObject& object = scene.createObject(name, &row);
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = {0.0f, 0.0f};
    auto& text = object.addComponent<engine::Text>();
    text.alignment = alignment;
    return text;
}

} // namespace

PanelOddsScript::PanelOddsScript() {
    // These strings are the names under which the field and the handlers are registered; renaming
    // a C++ member does not change them.
    bindField("Content", &Content);
    registerHandler("ShowPanel", [this] { ShowPanel(); });
    registerHandler("ClosePanel", [this] { ClosePanel(); });
}

// The kind's key keeps the rows of two tickets apart, and `what` tells rows within one ticket
// apart: with key "A" and "Main500" the name is "OddsAMain500".
std::string PanelOddsScript::rowName(const std::string& kindKey, const std::string& what) {
    return "Odds" + kindKey + what;
}

void PanelOddsScript::ShowPanel() {
    engine::SceneObject* content = Content.get();
    // Checked before the panel is scaled up, so a panel without its list stays hidden. `addRow`
    // relies on this check and does not repeat it.
    if (content == nullptr) {
        throw std::runtime_error("the list \"Content\" is not set");
    }
    gameObject().transform().localScale = {1.0f, 1.0f, 1.0f};
    // Clears rows left by an earlier opening, so showing the panel twice does not double the list.
    // It must run before the new rows are made, as they carry the same tag and would be destroyed
    // too.
    emptyRows();
    if (engine::RectTransform* list = content->rectTransform()) {
        // Back to the top, since the list would otherwise keep its earlier scroll position.
        list->anchoredPosition.y = 0.0f;
    }
    // A ticket kind appears on the panel only if its id is in this list, and in this order.
    for (TicketKindId id : {TicketKindId::Million, TicketKindId::HalfMillion}) {
        const TicketKind& kind = ticketKind(id);
        addKind(std::string(kind.key), oddsSheet(kind));
    }
    addRow("OddsNote", "",
           "Every ticket's result is drawn when it opens. A ticket pays at most one main prize "
           "and one bonus prize. QX points are for fun only.",
           NOTE);
}

// Opens the panel from code that has only the scene. False means that there is no object at this
// path or that it lacks this script; true says that the panel was found, not that its rows were
// filled.
bool PanelOddsScript::showIn(engine::Scene& scene) {
    engine::SceneObject* panel = scene.findPath("Canvas/PanelOdds");
    auto* script = panel != nullptr ? panel->getComponent<PanelOddsScript>() : nullptr;
    if (script == nullptr) {
        return false;
    }
    script->guarded("ShowPanel", [script] { script->ShowPanel(); });
    return true;
}

void PanelOddsScript::ClosePanel() {
    // Hidden by scale alone: the object is not deactivated, and the next `ShowPanel` only has to
    // restore the scale and rebuild the rows.
    gameObject().transform().localScale = {0.0f, 0.0f, 0.0f};
    emptyRows();
}

void PanelOddsScript::addKind(const std::string& kindKey, const OddsSheet& sheet) {
    std::string heading = sheet.kindName;
    for (char& c : heading) {
        // `std::toupper` is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    addRow(rowName(kindKey, "Heading"), heading + " TICKET",
           std::to_string(sheet.price) + " QX points", HEADING);
    addRow(rowName(kindKey, "MainCaption"), "Main game prize", "Chance per ticket", CAPTION);
    for (const OddsLine& line : sheet.mainPrizes) {
        // The amount is part of the row's name, and the prefixes "Main" and "Bonus" keep a prize
        // that occurs in both lists apart.
        addRow(rowName(kindKey, "Main" + std::to_string(line.amount)), groupedDigits(line.amount),
               oneIn(line.chance), PRIZE);
    }
    addRow(rowName(kindKey, "AnyMain"), "Any main prize",
           percentText(sheet.anyMainPrize, 2) + "  (" + oneIn(sheet.anyMainPrize) + ")", TOTAL);
    // Without a bonus game the caption, the prizes and the total are left out together, so no
    // empty section remains.
    if (sheet.hasBonus) {
        addRow(rowName(kindKey, "BonusCaption"), "Bonus cell prize", "Chance per ticket", CAPTION);
        for (const OddsLine& line : sheet.bonusPrizes) {
            addRow(rowName(kindKey, "Bonus" + std::to_string(line.amount)),
                   groupedDigits(line.amount), oneIn(line.chance), PRIZE);
        }
        addRow(rowName(kindKey, "AnyBonus"), "Any bonus prize",
               percentText(sheet.anyBonusPrize, 2) + "  (" + oneIn(sheet.anyBonusPrize) + ")",
               TOTAL);
    }
    addRow(rowName(kindKey, "Payback"), "Paid back on average",
           percentText(sheet.payback(), 1) + " of the price", TOTAL);
}

void PanelOddsScript::addRow(const std::string& name, const std::string& label,
                             const std::string& value, int style) {
    engine::SceneObject* content = Content.get();
    const StyleLook look = lookOf(style);
    engine::SceneObject& row = scene().createObject(name, content);
    row.setTag(ROW_TAG);
    auto& rect = row.addComponent<engine::RectTransform>();
    // Stretched across the list's width and fixed at its top edge: `sizeDelta` then means 8 units
    // narrower than the list and exactly `look.height` high. No vertical offset is set here.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {-8.0f, look.height};
    if (style == HEADING || style == TOTAL) {
        row.addComponent<engine::Image>().color = {1.0f, 1.0f, 1.0f,
                                                   style == HEADING ? 0.1f : 0.05f};
        // The tint is only decoration and must not catch presses or drags meant for the list.
        row.getComponent<engine::Image>()->raycastTarget = false;
    }
    const engine::FontStyle weight =
        look.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    // A note is a single text over the whole row. It returns before wrapping is switched off
    // below, and `label` is not used.
    if (style == NOTE) {
        engine::Text& note = addText(scene(), row, "Value", {0.0f, 0.0f}, {1.0f, 1.0f},
                                     engine::TextAnchor::MiddleCenter);
        note.text = value;
        note.fontSize = look.fontSize;
        note.color = look.valueColor;
        return;
    }
    // Label and value each have a part of the row of their own, so they can never meet.
    engine::Text& left = addText(scene(), row, "Label", {0.0f, 0.0f}, {look.split, 1.0f},
                                 engine::TextAnchor::MiddleLeft);
    engine::Text& right = addText(scene(), row, "Value", {look.split, 0.0f}, {1.0f, 1.0f},
                                  engine::TextAnchor::MiddleRight);
    for (engine::Text* text : {&left, &right}) {
        text->fontSize = look.fontSize;
        text->fontStyle = weight;
        text->wrap = false;
    }
    left.text = label;
    left.color = look.labelColor;
    right.text = value;
    right.color = look.valueColor;
    // A little air at the row's ends.
    left.gameObject().rectTransform()->sizeDelta = {-10.0f, 0.0f};
    // With a centred pivot, 10 units less width and a shift of 5 move only the outer end: a label
    // part from 0 to 196 becomes 10 to 196. The value is shifted the other way, so its gap is on
    // the right.
    left.gameObject().rectTransform()->anchoredPosition = {5.0f, 0.0f};
    right.gameObject().rectTransform()->sizeDelta = {-10.0f, 0.0f};
    right.gameObject().rectTransform()->anchoredPosition = {-5.0f, 0.0f};
}

void PanelOddsScript::emptyRows() {
    // Searches the whole scene, not just this list, so the tag must be kept for these rows alone.
    for (engine::SceneObject* row : scene().findWithTag(ROW_TAG)) {
        scene().destroy(*row);
    }
}
