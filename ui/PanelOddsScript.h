#pragma once
// The odds panel: opening it works out every ticket kind's chances from its prize table and
// lists them, one row per figure; closing it throws the rows away. Shown and hidden by its
// scale, like the history panel, so it can sit in any scene's canvas.

#include "platform/core/Script.h"

#include <string>

struct OddsSheet;

namespace engine {
class Scene;
}

class PanelOddsScript : public engine::Script {
public:
    // Every row carries this tag, and nothing else may: closing destroys whatever has it.
    inline static const std::string ROW_TAG = "OddsRow";

    PanelOddsScript();
    SCENE_TYPE_NAME(PanelOddsScript)

    void ShowPanel();
    void ClosePanel();

    // Opens the scene's odds panel ("Canvas/PanelOdds"); false when the scene has none.
    static bool showIn(engine::Scene& scene);

    // Name of the row that shows one figure: "Odds" + kind key + what ("AnyMain", "Payback",
    // "Main1000000", "Bonus500"). Its children "Label" and "Value" hold the two texts.
    static std::string rowName(const std::string& kindKey, const std::string& what);

private:
    void addKind(const std::string& kindKey, const OddsSheet& sheet);
    void addRow(const std::string& name, const std::string& label, const std::string& value,
                int style);
    void emptyRows();

    engine::ObjectRef Content;
};
