#include "platform/core/ObjectRef.h"

#include "platform/core/SceneObject.h"

namespace engine {

SceneObject* ObjectRef::get() const {
    auto locked = object_.lock();
    // The scene holds the only owning pointer, so a live object outlives this call.
    return locked && !locked->removed() ? locked.get() : nullptr;
}

} // namespace engine
