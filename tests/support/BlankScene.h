#pragma once
// An engine whose current scene starts with no objects, for tests that build what they need in
// code. Its assets folder is a test's own (the real assets linked in), so tests may add scene
// and template files beside it.

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

namespace enginetest {

struct BlankScene {
    BlankScene() {
        assets.writeScene("Blank", R"({"objects": []})");
        fx.load("Blank");
    }
    TestAssets assets;
    EngineFixture fx{assets.path()};
};

} // namespace enginetest
