#pragma once
// Where a toast's band goes: its usual height when the band covers no button or text field of
// the panel on top (greyed ones too), else the nearest height at which it covers none, else (a
// screen full of buttons) its usual height after all. Heights are the band's centre in screen pixels
// from the bottom, as the canvas lays out its objects.

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

// The centre height for `band` (its size as laid out), given the height it usually takes.
float clearBandCentre(const engine::Scene& scene, const engine::SceneObject& band,
                      float usualCentre);
