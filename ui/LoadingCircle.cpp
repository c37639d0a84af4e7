/*
 * Looks up the rectangle once at the start, then turns it by an angle in proportion to each
 * frame's length, so the speed does not depend on the frame rate.
 */
#include "ui/LoadingCircle.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <stdexcept>

void LoadingCircle::start() {
    rectComponent = gameObject().getComponentRef<engine::RectTransform>();
    if (!rectComponent) {
        throw std::runtime_error("the loading indicator needs a rect transform");
    }
}

void LoadingCircle::update() {
    if (rectComponent) {
        // A positive angle about z turns counter-clockwise on screen.
        rectComponent->gameObject().transform().rotate(rotateSpeed * time().deltaTime);
    }
}
