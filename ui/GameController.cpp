/*
 * Makes one cell from the template, gives its Amount script the two sprites and moves it into
 * place.
 */
#include "ui/GameController.h"

#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "ticket/Amount.h"

#include <stdexcept>
#include <string>

void GameController::start() {
    engine::Resources& resources = engine().resources();
    const auto cover = resources.sprite(COVER_SPRITE);
    const auto number = resources.sprite(NUMBER_SPRITE);

    engine::SceneObject& cell = scene().instantiate(AMOUNT_TEMPLATE);
    auto* amount = cell.getComponent<Amount>();
    // Without the script there is nothing to hold the pictures, so this stops with an error naming
    // the template.
    if (amount == nullptr) {
        throw std::runtime_error(std::string(AMOUNT_TEMPLATE) + " has no Amount script");
    }
    amount->Cover = cover;
    amount->NumberPic = number;
    cell.transform().setPosition(CELL_POSITION);
}
