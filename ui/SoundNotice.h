#pragma once
// The short note that says the sound went on or off when the player presses M, wherever that
// is: a small dark band near the top of the scene's canvas for a moment. A second press
// replaces the note rather than stack another.

namespace engine {
class Scene;
}

// Shows "SOUND ON" or "SOUND OFF" on the scene's "Canvas"; does nothing in a scene without one.
void showSoundNotice(engine::Scene& scene, bool soundOn);
