/*
 * Reaches the scene, host, engine and services through the owning object, so none of these may be
 * called from a component's constructor, where owner_ is still null.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"

namespace engine {

Scene& Component::scene() const {
    return owner_->scene();
}

Engine& Component::engine() const {
    return owner_->scene().host().engine();
}

SceneHost& Component::host() const {
    return owner_->scene().host();
}

Services& Component::services() const {
    return owner_->scene().host().services();
}

} // namespace engine
