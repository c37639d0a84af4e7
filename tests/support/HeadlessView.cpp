/*
 * Renders an engine's current scene on a headless 540 by 960 backend, saves it as a PNG and loads
 * that file back for pixel checks.
 */
#include "support/HeadlessView.h"

#include "support/EngineFixture.h"

#include "platform/backend/Backend.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace enginetest {

HeadlessView::HeadlessView() : backend_(engine::makeHeadlessBackend(540, 960, FRAME)) {}

HeadlessView::~HeadlessView() = default;

engine::Renderer& HeadlessView::renderer() {
    return backend_->renderer();
}

PngImage HeadlessView::draw(EngineFixture& fx) {
    return draw(fx.engine());
}

PngImage HeadlessView::draw(engine::Engine& engine) {
    backend_->renderer().render(engine.scene(), engine.resources());
    // The counter rises before use, giving frame1.png, frame2.png and so on, so earlier pictures
    // are kept.
    const auto file = dir_ / ("frame" + std::to_string(++shots_) + ".png");
    if (!backend_->renderer().screenshot(file.string())) {
        // ADD_FAILURE lets the test run on, so a picture must still be returned.
        ADD_FAILURE() << "no screenshot";
        return PngImage{};
    }
    auto image = PngImage::load(file);
    if (!image) {
        ADD_FAILURE() << "unreadable screenshot";
        return PngImage{};
    }
    return *image;
}

} // namespace enginetest
