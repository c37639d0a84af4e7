#pragma once
// The points-history panel: opening it reads the newest postings from the player store and
// lists one row per posting, newest first; closing it throws the rows away. The panel object
// stays active and is shown and hidden by its scale alone.

#include "platform/core/Script.h"
#include "player/Database.h"
#include "player/LogClass.h"

#include <optional>
#include <string>
#include <vector>

class PanelLogScript : public engine::Script {
public:
    // Every row carries this tag, and nothing else may: closing destroys whatever has it.
    inline static const std::string ROW_TAG = "Log";
    inline static const std::string ROW_TEMPLATE = "Prefabs/PanelLogItem";

    PanelLogScript();
    SCENE_TYPE_NAME(PanelLogScript)
    void start() override;

    // Told when the history cannot be read, before and after the store's reason; the store is
    // left as it was.
    inline static const std::string HISTORY_NOT_READ = "Your history could not be read just now";
    inline static const std::string HISTORY_NOT_READ_AFTERWARDS =
        "Nothing was changed: please try again later.";

    // Scale 1, then the rows of the newest postings. When the store cannot be read the panel
    // stays open and empty (and closable), the error is logged and HISTORY_NOT_READ is shown.
    void ShowPanel();
    // Scale 0, and every row is destroyed at the end of the frame.
    void ClosePanel();

    // The postings read by the latest opening, newest first.
    const std::vector<LogClass>& logs() const { return logsList; }

private:
    void InitializeLogs();
    void EmptyLogs();
    Database& store();

    engine::ObjectRef Content;
    std::optional<Database> db;
    std::vector<LogClass> logsList;
    std::string rowTemplate = ROW_TEMPLATE;
};
