#pragma once
// Draws an engine's current scene with the headless backend's renderer and reads the picture
// back through a PNG, for pixel checks.

#include "support/PngImage.h"
#include "support/TempDir.h"

#include <memory>

namespace engine {
class Backend;
class Engine;
class Renderer;
} // namespace engine

namespace enginetest {

class EngineFixture;

class HeadlessView {
public:
    HeadlessView();
    ~HeadlessView();
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    // The frame as drawn now; an empty picture (and a test failure) when it cannot be read.
    PngImage draw(EngineFixture& fx);
    PngImage draw(engine::Engine& engine);
    engine::Renderer& renderer();
    const TempDir& dir() const { return dir_; }

private:
    std::unique_ptr<engine::Backend> backend_;
    TempDir dir_;
    int shots_ = 0;
};

} // namespace enginetest
