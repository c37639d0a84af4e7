// Renderer: a frame drawn by its changes, for a renderer that works out its pixels on the CPU.
// Only the boxes that changed since the last frame are drawn again; a window's frames go through
// a canvas that keeps them, with the live draws drawn over its copy (docs/rendering.md).

#include "platform/render/Renderer.h"

#include "platform/core/Scene.h"
#include "platform/render/FillTextures.h"
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Past this share of the screen changed, the whole frame is drawn: fewer passes, same pixels.
constexpr double MOST_CHANGED = 0.4;
// A draw that has looked the same for this many frames is drawn into a window's canvas; until
// then, over its copy.
constexpr std::uint16_t LIVE_FRAMES = 30;

long long areaOf(const std::vector<PixelBox>& boxes) {
    long long area = 0;
    for (const PixelBox& b : boxes) {
        area += b.area();
    }
    return area;
}

} // namespace

void Renderer::drawByChanges(const Scene& scene, Resources& resources) {
    bool canvas = screen_ == Screen::Swapped && makeCanvas();
    if (screen_ == Screen::Swapped && !canvas) {
        wholeNext_ = true; // straight to a screen that keeps nothing
    }
    record(scene, resources);
    if (canvas) {
        markLive();
    }
    Changes changes = changesSinceLast();
    // A frame like the last draws nothing into the canvas: it is only copied.
    if (canvas && (changes.whole || !changes.boxes.empty()) && !targetCanvas()) {
        canvas = false;
        changes.whole = true;
        keepAllInCanvas();
    }
    drawChanges(changes);
    if (canvas) {
        canvasToScreen();
        drawBoxes(liveBoxes_, true);
    }
    lastLooks_.clear();
    for (const Recorded& r : recorded_) {
        if (!r.live) {
            lastLooks_.push_back(r.look);
        }
    }
    // The frame's pictures are not held past it: a scene change frees them.
    recorded_.clear();
    dropExpired();
    lastScene_ = &scene;
    lastSceneName_ = scene.name();
}

bool Renderer::mostOfScreen(const std::vector<PixelBox>& boxes) const {
    return static_cast<double>(areaOf(boxes)) >
           MOST_CHANGED * static_cast<double>(width_) * static_cast<double>(height_);
}

bool Renderer::wholeFrame() const {
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return wholeNext_ || sx != drawnScaleX_ || sy != drawnScaleY_ ||
           !(background_ == lastBackground_);
}

Renderer::Changes Renderer::changesSinceLast() const {
    Changes changes;
    changes.whole = wholeFrame();
    if (changes.whole) {
        return changes;
    }
    std::vector<DrawLook> looks;
    looks.reserve(recorded_.size());
    for (const Recorded& r : recorded_) {
        if (!r.live) {
            looks.push_back(r.look);
        }
    }
    changes.boxes = damageBetween(lastLooks_, looks);
    changes.whole = mostOfScreen(changes.boxes);
    return changes;
}

void Renderer::drawChanges(const Changes& changes) {
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (changes.whole) {
        applyClip(std::nullopt);
        clearToBackground();
        replay(std::nullopt, false);
        // Copies made for sizes or colours not drawn in a whole frame are let go.
        fills_->endFrame();
        cache_->dropUnusedSizes();
    } else {
        drawBoxes(changes.boxes, false);
        markSizesDrawn();
    }
    wholeNext_ = false;
    drawnScaleX_ = sx;
    drawnScaleY_ = sy;
    lastBackground_ = background_;
}

void Renderer::drawBoxes(const std::vector<PixelBox>& boxes, bool withLive) {
    for (const PixelBox& box : boxes) {
        // A clear ignores the clip; a fill past the box's edges covers every output pixel
        // the clip lets through.
        applyClip(box);
        fillBackground({box.x0 - 2, box.y0 - 2, box.x1 - box.x0 + 4, box.y1 - box.y0 + 4});
        replay(box, withLive);
    }
    applyClip(std::nullopt);
}

bool Renderer::makeCanvas() {
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * sx)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * sy)));
    if (!canvas_ || w != canvasWidth_ || h != canvasHeight_ || sx != canvasScaleX_ ||
        sy != canvasScaleY_) {
        canvas_.reset();
        if (SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
            canvas_.reset(
                SDL_CreateTexture(renderer_, TARGET_FORMAT, SDL_TEXTUREACCESS_TARGET, w, h));
        }
        if (!canvas_) {
            return false;
        }
        SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(canvas_.get(), SDL_ScaleModeNearest);
        canvasWidth_ = w;
        canvasHeight_ = h;
        canvasScaleX_ = sx;
        canvasScaleY_ = sy;
        wholeNext_ = true;
    }
    return true;
}

bool Renderer::targetCanvas() {
    if (SDL_SetRenderTarget(renderer_, canvas_.get()) != 0) {
        canvas_.reset();
        return false;
    }
    // A target starts at scale 1; the frame is laid out in the logical size.
    SDL_RenderSetScale(renderer_, canvasScaleX_, canvasScaleY_);
    appliedClip_.reset();
    return true;
}

void Renderer::canvasToScreen() {
    SDL_SetRenderTarget(renderer_, nullptr);
    appliedClip_.reset();
    // The bars beside a view of another shape than the window's are the background, as before.
    // Without bars the copy covers every pixel: a clear would only be drawn over.
    int outputWidth = 0;
    int outputHeight = 0;
    const bool covered = viewCoversOutput(outputWidth, outputHeight) &&
                         canvasWidth_ >= outputWidth && canvasHeight_ >= outputHeight;
    if (!covered) {
        clearToBackground();
        drawBackdrop(outputWidth, outputHeight);
    }
    // Pixel for pixel: the canvas is at the output's size.
    const SDL_FRect dst{0.0f, 0.0f, static_cast<float>(canvasWidth_) / canvasScaleX_,
                        static_cast<float>(canvasHeight_) / canvasScaleY_};
    SDL_RenderCopyF(renderer_, canvas_.get(), nullptr, &dst);
}

void Renderer::markLive() {
    keepAllInCanvas();
    std::vector<DrawLook> looks;
    looks.reserve(recorded_.size());
    for (const Recorded& r : recorded_) {
        looks.push_back(r.look);
    }
    // How many frames each draw has looked the same, followed through the last frame.
    const std::vector<std::size_t> partners = partnersIn(lastFrame_, looks);
    std::vector<std::uint16_t> still(looks.size(), 0);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        if (partners[i] != NO_PARTNER) {
            still[i] = std::min<std::uint16_t>(stillFor_[partners[i]] + 1, LIVE_FRAMES);
        }
    }
    lastFrame_ = std::move(looks);
    stillFor_ = std::move(still);
    // Kept as the next frame's last one, and read from there.
    const std::vector<DrawLook>& now = lastFrame_;
    if (wholeFrame()) {
        return;
    }
    // A draw that changed in the last few frames is likely to change again (confetti falling a
    // pixel every other frame, a cover being scratched). Drawn over the canvas's copy, in boxes
    // drawn again from the background up, it leaves the canvas as it is: the frame costs no
    // pass into the canvas, and each change is drawn once rather than at its old place and its
    // new. One that has looked the same a while goes into the canvas.
    std::vector<DrawLook> kept;
    kept.reserve(now.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (stillFor_[i] >= LIVE_FRAMES) {
            kept.push_back(now[i]);
        }
    }
    if (kept.size() == now.size()) {
        return;
    }
    std::vector<PixelBox> boxes = damageBetween(kept, now);
    // Much of the screen is changing (a new scene): drawn into the canvas, not over it in every
    // frame until it settles.
    if (mostOfScreen(boxes)) {
        return;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        recorded_[i].live = stillFor_[i] < LIVE_FRAMES;
    }
    liveBoxes_ = std::move(boxes);
}

void Renderer::keepAllInCanvas() {
    for (Recorded& r : recorded_) {
        r.live = false;
    }
    liveBoxes_.clear();
}

} // namespace engine
