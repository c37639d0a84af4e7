#pragma once
// One row of the points-history panel. The panel fills in the row's values right after making
// it; from its first frame on the row shows them in its four labels, and a description that
// wraps onto more lines makes the row taller so nothing spills into the next row.

#include "platform/core/Math.h"
#include "platform/core/Script.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

class PanelLogItemScript : public engine::Script {
public:
    PanelLogItemScript();
    SCENE_TYPE_NAME(PanelLogItemScript)
    void start() override;

    std::string ItemDate;
    std::string ItemTime;
    std::string ItemAmount;
    std::string ItemInfo;
    engine::Color ItemAmountColor = engine::Color::black();

private:
    // The label a field points at, or null (logged) when the template left it unset.
    engine::Text* labelOf(const engine::ObjectRef& field, std::string_view fieldName) const;
    void fitToDescription(engine::Text& info);

    // Wired in the row template to the row's own labels.
    engine::ObjectRef textItemDate;
    engine::ObjectRef textItemTime;
    engine::ObjectRef textItemAmount;
    engine::ObjectRef textItemInfo;
};
