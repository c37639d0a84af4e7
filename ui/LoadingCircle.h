#pragma once
// Turns the loading indicator of the ticket scenes while its object is shown: counter-clockwise
// at a fixed speed in scaled game time, so it stands still while game time is stopped.

#include "platform/core/ObjectRef.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Script.h"

class LoadingCircle : public engine::Script {
public:
    // Degrees per second; fixed, the scene cannot change it.
    static constexpr float rotateSpeed = 200.0f;

    SCENE_TYPE_NAME(LoadingCircle)
    // Takes the object's rectangle transform; throws when the object is not a UI object.
    void start() override;
    void update() override;

private:
    engine::ComponentRef<engine::RectTransform> rectComponent;
};
