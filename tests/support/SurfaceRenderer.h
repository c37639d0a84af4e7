#pragma once
// The game's renderer drawing into a software surface of its own, for tests that compare frames
// pixel for pixel.

#include "platform/device/SdlHandles.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// A view of `viewWidth` x `viewHeight` units drawn at `scale` output pixels a unit.
class SurfaceRenderer {
public:
    SurfaceRenderer(int viewWidth, int viewHeight, float scale,
                    engine::Renderer::Screen screen = engine::Renderer::Screen::Kept);
    engine::Renderer& renderer() { return *renderer_; }
    // What was last drawn, RGBA rows from the top; throws when it cannot be read.
    std::vector<std::uint8_t> pixels() const;
    // Output pixels a row.
    int width() const { return surface_->w; }

private:
    engine::SurfacePtr surface_;
    engine::RendererPtr sdl_;
    std::unique_ptr<engine::Renderer> renderer_;
};

// Where two RGBA pictures `width` pixels wide first differ ("pixel x,y"), "sizes differ", or
// empty when they are the same.
std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            int width);

} // namespace enginetest
