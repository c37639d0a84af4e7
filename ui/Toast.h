#pragma once
// A short message in a grey band across the lower part of the screen that removes itself after
// a few seconds of game time. Constructing one shows it, or queues it behind the toasts still
// showing or waiting (ToastQueue); the caller has nothing more to do. The band is 100 high, or
// grows upwards when the wrapped message needs more lines, and it moves up or down to where it
// covers no button; the pointer goes through it.

#include "platform/core/ObjectRef.h"

#include <string>

namespace engine {
class Canvas;
class Scene;
} // namespace engine

class Toast {
public:
    static constexpr int DURATION_SHORT = 3;
    static constexpr int DURATION_LONG = 5;

    // Builds the band on the scene's "Canvas" (made, with an event system, when the scene has
    // none); it shows for `duration` seconds of scaled time, at once or after the toasts before
    // it.
    Toast(engine::Scene& scene, const std::string& message, int duration);

    // Removes the band `duration` seconds from now (once its turn came: shown at most that
    // long); called again, the earliest time wins.
    void closePanel(int duration);

    // The band ("Toast", inactive while it waits its turn) and its text ("Label"); null once
    // removed.
    const engine::ObjectRef& panel() const { return p; }
    const engine::ObjectRef& label() const { return l; }

private:
    void CreateCanvas(engine::Scene& scene);
    void CreatePanel(engine::Scene& scene);
    void SetText(engine::Scene& scene, const std::string& message);
    // Size and place the band for `height`: centred across, its centre `height` + 100 up; a
    // taller band keeps the 100-high band's bottom edge.
    void placeBand();
    // Grows `height` past 100 when the wrapped message needs more.
    void fitBandToText(engine::Scene& scene);

    engine::ComponentRef<engine::Canvas> c;
    engine::ObjectRef p;
    engine::ObjectRef l;
    int cWidth = 0;
    int cHeight = 0;
    int height = 100;
    int duration = 0;
};
