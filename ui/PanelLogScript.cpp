#include "ui/PanelLogScript.h"

#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "player/StoreError.h"
#include "player/StoreErrorReason.h"
#include "ui/PanelLogItemScript.h"
#include "ui/Toast.h"

#include <stdexcept>

namespace {

struct ShownAmount {
    std::string text;
    engine::Color color;
};

// Points added win over points taken; a row with neither shows nothing.
ShownAmount shownAmountOf(const LogClass& log) {
    if (log.amountp >= 1) {
        return {std::to_string(log.amountp), {0.0f, 0.0f, 1.0f, 1.0f}};
    }
    if (log.amountn >= 1) {
        // Appended rather than `"-" + ...`: GCC 12's optimiser warns falsely on that form.
        std::string text(1, '-');
        text.append(std::to_string(log.amountn));
        return {std::move(text), {1.0f, 0.0f, 0.0f, 1.0f}};
    }
    return {"", {0.0f, 0.0f, 0.0f, 1.0f}};
}

} // namespace

PanelLogScript::PanelLogScript() {
    bindField("Content", &Content);
    registerHandler("ShowPanel", [this] { ShowPanel(); });
    registerHandler("ClosePanel", [this] { ClosePanel(); });
}

void PanelLogScript::start() {
    store();
    // Reading the row file now puts a missing or broken template in the log when the scene
    // starts, not only when the player first opens the panel.
    engine().loader().validate(rowTemplate);
}

Database& PanelLogScript::store() {
    // Without schema creation: the home screen makes the tables, this panel only reads.
    if (!db) {
        db.emplace(engine().device().persistentDataPath(), false);
    }
    return *db;
}

void PanelLogScript::ShowPanel() {
    gameObject().transform().localScale = {1.0f, 1.0f, 1.0f};
    InitializeLogs();
}

void PanelLogScript::ClosePanel() {
    gameObject().transform().localScale = {0.0f, 0.0f, 0.0f};
    EmptyLogs();
}

void PanelLogScript::InitializeLogs() {
    engine::SceneObject* content = Content.get();
    if (content == nullptr) {
        throw std::runtime_error("the list \"Content\" is not set");
    }
    // A failed read must not leave the records of an earlier opening behind.
    logsList.clear();
    try {
        logsList = store().GetAllLog();
    } catch (const StoreError& error) {
        engine::Log::error(std::string("The history was not read: ") + error.what());
        Toast(scene(), refusalText(HISTORY_NOT_READ, error, HISTORY_NOT_READ_AFTERWARDS),
              Toast::DURATION_LONG);
        return;
    }
    // The newest posting is the first row: open the list at its top.
    if (engine::RectTransform* list = content->rectTransform()) {
        list->anchoredPosition.y = 0.0f;
    }
    for (const LogClass& log : logsList) {
        engine::SceneObject& row = scene().instantiate(rowTemplate, content);
        auto* item = row.getComponent<PanelLogItemScript>();
        if (item == nullptr) {
            throw std::runtime_error(rowTemplate + " has no PanelLogItemScript");
        }
        item->ItemDate = log.datelog;
        item->ItemTime = log.timelog;
        item->ItemInfo = log.info;
        ShownAmount amount = shownAmountOf(log);
        item->ItemAmount = std::move(amount.text);
        item->ItemAmountColor = amount.color;
    }
}

void PanelLogScript::EmptyLogs() {
    for (engine::SceneObject* row : scene().findWithTag(ROW_TAG)) {
        scene().destroy(*row);
    }
}
