#pragma once
// The scripts' frame systems, in this order: "First-frame hooks" (start() of scripts awoken and
// not yet started), "Updates" (update() of started scripts), "Routines" (the steps whose wait is
// over). Active objects and enabled scripts only, but routines run while their object exists,
// active or not.

namespace engine {

class FrameSystems;

void addScriptSystems(FrameSystems& systems);

} // namespace engine
