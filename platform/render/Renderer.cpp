#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/FillTextures.h"
#include "platform/render/Painter.h"
#include "platform/render/PixelLook.h"
#include "platform/render/SlicePieces.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SurfacePixels.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiDrawable.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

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

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Uint8 byteOf(std::uint32_t rgba, int shift) {
    return static_cast<Uint8>((rgba >> shift) & 0xFFu);
}

// What the widgets of one frame draw with: this renderer, the frame's resources and the clip of
// the object being drawn.
class FramePainter final : public Painter {
public:
    FramePainter(Renderer& renderer, Resources& resources)
        : renderer_(renderer), resources_(resources) {}
    void drawTexture(const std::shared_ptr<Texture>& texture, Rect screen, Color tint,
                     float degrees) override {
        renderer_.drawTexture(texture, screen, tint, degrees);
    }
    void fillRect(Rect screen, Color color) override { renderer_.fillRect(screen, color); }
    const std::optional<Rect>& clip() const override { return clip_; }
    Resources& resources() override { return resources_; }
    float pixelScale() const override { return renderer_.outputScale(); }
    void setClip(const std::optional<Rect>& clip) { clip_ = clip; }

private:
    Renderer& renderer_;
    Resources& resources_;
    std::optional<Rect> clip_;
};

} // namespace

void Renderer::CanvasDeleter::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}

namespace {

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

} // namespace

Renderer::Renderer(SDL_Renderer* renderer, int width, int height, Screen screen)
    : renderer_(renderer), width_(width), height_(height), softwareRenderer_(isSoftware(renderer)),
      cache_(
          std::make_unique<TextureCache>(renderer, softwareRenderer_, [this] { reapplyClip(); })),
      fills_(std::make_unique<FillTextures>(renderer)), screen_(screen) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

bool Renderer::placeDecode(const std::shared_ptr<Texture>& texture, const DecodeInto& decode) {
    return cache_->placeDecode(texture, decode);
}

void Renderer::dropExpired() {
    cache_->dropExpired();
}

std::vector<std::shared_ptr<const Texture>> Renderer::picturesDrawnLastFrame() const {
    return cache_->drawnThisFrame();
}

void Renderer::deviceReset() {
    cache_->deviceReset();
    fills_ = std::make_unique<FillTextures>(renderer_);
    canvas_.reset();
    wholeNext_ = true;
}

void Renderer::drawTexture(const std::shared_ptr<Texture>& texture, Rect screen, Color tint,
                           float degrees) {
    if (!texture || texture->width() == 0 || texture->height() == 0 || screen.width <= 0.0f ||
        screen.height <= 0.0f || tint.a <= 0.0f) {
        return;
    }
    if (!recording_) {
        issueTexture(texture, screen, tint, degrees);
        return;
    }
    DrawLook look{texture->serial(), texture->version(), screen, tint, degrees, clip_, {}};
    look.reach = reachOf(screen, degrees, static_cast<float>(height_), clip_, margin_);
    if (softwareRenderer_) {
        // Only a copy at the picture's own size starts from the same pixel when clipped.
        float sx = 1.0f;
        float sy = 1.0f;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        const SDL_Rect dst = pixelRect(screen);
        look.uncut = std::fabs(degrees) >= 0.01f || sx != 1.0f || sy != 1.0f ||
                     dst.w != texture->fullWidth() || dst.h != texture->height();
    }
    recorded_.push_back({look, texture});
}

void Renderer::issueTexture(const std::shared_ptr<Texture>& texture, Rect screen, Color tint,
                            float degrees) {
    CachedPicture* const cached = cache_->upToDate(texture);
    if (cached == nullptr) {
        return;
    }
    CachedPicture& entry = *cached;
    SDL_Texture* t = entry.texture;
    entry.drawnInFrame = cache_->frame();
    const bool turned = std::fabs(degrees) >= 0.01f;
    if (entry.look.uniform && !turned) {
        const std::uint32_t c = *entry.look.uniform;
        issueFill(screen, Color{byteOf(c, 24) / 255.0f, byteOf(c, 16) / 255.0f,
                                byteOf(c, 8) / 255.0f, byteOf(c, 0) / 255.0f} *
                              tint);
        return;
    }
    const Uint8 alpha = channel(tint.a);
    const std::uint32_t key = packedRgba(channel(tint.r), channel(tint.g), channel(tint.b), alpha);
    if (SDL_Texture* tinted = cache_->tinted(entry, *texture, key, turned)) {
        t = tinted;
        SDL_SetTextureAlphaMod(t, entry.tinted.format == TARGET_FORMAT ? 255 : alpha);
    } else {
        SDL_SetTextureColorMod(t, byteOf(key, 24), byteOf(key, 16), byteOf(key, 8));
        SDL_SetTextureAlphaMod(t, alpha);
    }
    // A turned copy blends: the corners of its bounding box lie outside the picture.
    const SDL_BlendMode mode =
        entry.look.opaque && alpha == 255 && !turned ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(t, mode);
    if (texture->slices()) {
        drawSliced(entry, *texture, t, screen, degrees, t == entry.texture && alpha == 255);
        return;
    }
    if (!turned) {
        const SDL_Rect dst = pixelRect(screen);
        // The size in output pixels: on a HiDPI output a 2x picture at its place is unscaled.
        float sx = 1.0f;
        float sy = 1.0f;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        const int pixelsWide = static_cast<int>(std::lround(static_cast<float>(dst.w) * sx));
        const int pixelsHigh = static_cast<int>(std::lround(static_cast<float>(dst.h) * sy));
        if (t == entry.texture &&
            (pixelsWide != texture->width() || pixelsHigh != texture->height())) {
            if (SDL_Texture* atSize = cache_->atSize(entry, pixelsWide, pixelsHigh)) {
                SDL_SetTextureColorMod(atSize, byteOf(key, 24), byteOf(key, 16), byteOf(key, 8));
                SDL_SetTextureAlphaMod(atSize, alpha);
                // Not the picture's mode now: making the copy set that to none.
                SDL_SetTextureBlendMode(atSize, mode);
                SDL_RenderCopy(renderer_, atSize, nullptr, &dst);
                return;
            }
        }
        if (softwareRenderer_ && entry.look.inner.w > 0 && alpha == 255 && sx == 1.0f &&
            sy == 1.0f && dst.w == texture->width() && dst.h == texture->height()) {
            copyAroundOpaqueInside(t, entry.look.inner, dst);
            return;
        }
        SDL_RenderCopy(renderer_, t, nullptr, &dst);
        return;
    }
    const SDL_FRect dst{screen.x, static_cast<float>(height_) - (screen.y + screen.height),
                        screen.width, screen.height};
    // SDL turns clockwise; our angles run counter-clockwise.
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -degrees, nullptr, SDL_FLIP_NONE);
}

void Renderer::markSizesDrawn() {
    // A frame drawn in part still shows the pictures it did not draw again.
    for (const Recorded& r : recorded_) {
        if (!r.texture) {
            continue;
        }
        cache_->keepSizesOf(r.texture.get());
    }
}

void Renderer::drawSliced(const CachedPicture& entry, const Texture& texture, SDL_Texture* t,
                          Rect screen, float degrees, bool plain) {
    const Texture::Slices& slices = *texture.slices();
    if (std::fabs(degrees) >= 0.01f) {
        // Each piece turned about the whole picture's centre.
        const SDL_FRect whole{screen.x, static_cast<float>(height_) - (screen.y + screen.height),
                              screen.width, screen.height};
        const SDL_Rect size{0, 0, static_cast<int>(std::lround(screen.width)),
                            static_cast<int>(std::lround(screen.height))};
        for (const SlicePiece& p : slicePieces(slices, texture.width(), texture.height(), size)) {
            if (p.destination.w > 0 && p.destination.h > 0) {
                const SDL_FRect to{whole.x + static_cast<float>(p.destination.x), whole.y,
                                   static_cast<float>(p.destination.w), whole.h};
                const SDL_FPoint centre{whole.w * 0.5f - static_cast<float>(p.destination.x),
                                        whole.h * 0.5f};
                SDL_RenderCopyExF(renderer_, t, &p.source, &to, -degrees, &centre, SDL_FLIP_NONE);
            }
        }
        return;
    }
    const SDL_Rect dst = pixelRect(screen);
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const auto outputPixels = [](int units, float scale) {
        return static_cast<int>(std::lround(static_cast<float>(units) * scale));
    };
    // Whole screen units per stored pixel at this output's scale, or 0 when there is none.
    const int perUnit = static_cast<int>(std::lround(sx));
    const bool wholeScale = perUnit >= 1 && sx == sy && static_cast<float>(perUnit) == sx;
    const bool atHeight = outputPixels(dst.h, sy) == texture.height();
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(t, &mode);
    // SDL's software renderer stretches a picture sampled at the nearest pixel on its fast path
    // when it copies without blending, and each stretched column is then one stored column (a
    // stretched blended copy takes another path, with other arithmetic than the unscaled one).
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(t, &scaleMode);
    // Clipped (a frame drawn in part, a scrolled list's mask), a stretched copy starts from
    // another stored pixel than the whole one did: copies at size are cut the same.
    const bool stretchExactly = softwareRenderer_ && scaleMode == SDL_ScaleModeNearest &&
                                SDL_RenderIsClipEnabled(renderer_) == SDL_FALSE;
    // A middle of equal columns drawn at its height: its opaque rows copied without blending,
    // each band stretched where that is exact and fast, else laid side by side at its size
    // (a GPU samples a stretched piece's border from its neighbour).
    const auto drawMiddle = [&](const SlicePiece& p) {
        const SlicedMiddle& m = entry.look.middle;
        const bool split = plain && !entry.look.opaque && m.opaqueBottom > m.opaqueTop &&
                           m.opaqueTop % perUnit == 0 && m.opaqueBottom % perUnit == 0;
        const int rows[4] = {0, split ? m.opaqueTop : 0, split ? m.opaqueBottom : 0,
                             texture.height()};
        const int step = p.source.w / perUnit;
        for (int band = 0; band < 3; ++band) {
            if (rows[band + 1] <= rows[band]) {
                continue;
            }
            const bool opaque = band == 1 || mode == SDL_BLENDMODE_NONE;
            SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : mode);
            const int top = p.destination.y + rows[band] / perUnit;
            const int high = (rows[band + 1] - rows[band]) / perUnit;
            if (stretchExactly && opaque) {
                const SDL_Rect src{p.source.x, rows[band], p.source.w, high * perUnit};
                const SDL_Rect to{p.destination.x, top, p.destination.w, high};
                SDL_RenderCopy(renderer_, t, &src, &to);
                continue;
            }
            for (int x = 0; x < p.destination.w; x += step) {
                const int w = std::min(step, p.destination.w - x);
                const SDL_Rect src{p.source.x, rows[band], w * perUnit, high * perUnit};
                const SDL_Rect to{p.destination.x + x, top, w, high};
                SDL_RenderCopy(renderer_, t, &src, &to);
            }
        }
        SDL_SetTextureBlendMode(t, mode);
    };
    const auto pieces = slicePieces(slices, texture.width(), texture.height(), dst);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const SlicePiece& p = pieces[i];
        if (p.destination.w <= 0 || p.destination.h <= 0) {
            continue;
        }
        if (i == 1 && entry.look.middle.repeats && atHeight && wholeScale &&
            p.source.w % perUnit == 0) {
            drawMiddle(p);
            continue;
        }
        SDL_RenderCopy(renderer_, t, &p.source, &p.destination);
    }
}

void Renderer::copyAroundOpaqueInside(SDL_Texture* t, const SDL_Rect& inner, const SDL_Rect& dst) {
    const int w = dst.w;
    const int h = dst.h;
    const SDL_Rect edges[] = {{0, 0, w, inner.y},
                              {0, inner.y + inner.h, w, h - inner.y - inner.h},
                              {0, inner.y, inner.x, inner.h},
                              {inner.x + inner.w, inner.y, w - inner.x - inner.w, inner.h}};
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    const SDL_Rect middle{dst.x + inner.x, dst.y + inner.y, inner.w, inner.h};
    SDL_RenderCopy(renderer_, t, &inner, &middle);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& e : edges) {
        if (e.w > 0 && e.h > 0) {
            const SDL_Rect to{dst.x + e.x, dst.y + e.y, e.w, e.h};
            SDL_RenderCopy(renderer_, t, &e, &to);
        }
    }
}

SDL_Rect Renderer::pixelRect(Rect screen) const {
    // Edges to the nearest whole pixel, so 959.9999 rows are 960 and a picture of the right size
    // is copied unscaled.
    const auto left = static_cast<int>(std::lround(screen.x));
    const auto right = static_cast<int>(std::lround(screen.x + screen.width));
    const float topEdge = static_cast<float>(height_) - (screen.y + screen.height);
    const auto top = static_cast<int>(std::lround(topEdge));
    const auto bottom = static_cast<int>(std::lround(topEdge + screen.height));
    return {left, top, right - left, bottom - top};
}

void Renderer::fillRect(Rect screen, Color color) {
    if (screen.width <= 0.0f || screen.height <= 0.0f || color.a <= 0.0f) {
        return;
    }
    if (!recording_) {
        issueFill(screen, color);
        return;
    }
    DrawLook look{0, 0, screen, color, 0.0f, clip_, {}};
    look.reach = reachOf(screen, 0.0f, static_cast<float>(height_), clip_, margin_);
    recorded_.push_back({look, nullptr});
}

void Renderer::issueFill(Rect screen, Color color) {
    const Uint8 r = channel(color.r);
    const Uint8 g = channel(color.g);
    const Uint8 b = channel(color.b);
    const Uint8 a = channel(color.a);
    const SDL_Rect dst = pixelRect(screen);
    if (softwareRenderer_ && a < 255 && dst.w * dst.h >= SMALL_FILL) {
        const auto tile =
            fills_->get((std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b, dst.w, dst.h);
        if (tile.texture != nullptr) {
            SDL_SetTextureAlphaMod(tile.texture, a);
            for (int y = 0; y < dst.h; y += tile.height) {
                for (int x = 0; x < dst.w; x += tile.width) {
                    const SDL_Rect src{0, 0, std::min(tile.width, dst.w - x),
                                       std::min(tile.height, dst.h - y)};
                    const SDL_Rect piece{dst.x + x, dst.y + y, src.w, src.h};
                    SDL_RenderCopy(renderer_, tile.texture, &src, &piece);
                }
            }
            return;
        }
    }
    // An opaque fill is a plain write: SDL blends even a fill whose alpha is 255.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRect(renderer_, &dst);
}

void Renderer::setClip(const std::optional<Rect>& clip) {
    std::optional<PixelBox> box;
    if (clip) {
        const int x = static_cast<int>(std::floor(clip->x));
        const int y =
            static_cast<int>(std::floor(static_cast<float>(height_) - (clip->y + clip->height)));
        box = PixelBox{x, y, x + static_cast<int>(std::ceil(clip->width)),
                       y + static_cast<int>(std::ceil(clip->height))};
    }
    if (recording_) {
        clip_ = box;
    } else {
        applyClip(box);
    }
}

void Renderer::reapplyClip() {
    const std::optional<PixelBox> clip = appliedClip_;
    appliedClip_ = PixelBox{0, 0, -1, -1}; // no clip SDL could hold: set again
    applyClip(clip);
}

void Renderer::applyClip(const std::optional<PixelBox>& clip) {
    if (clip == appliedClip_) {
        return;
    }
    appliedClip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x0, clip->y0, std::max(0, clip->x1 - clip->x0),
                     std::max(0, clip->y1 - clip->y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

float Renderer::outputScale() const {
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return std::clamp(std::round(std::min(sx, sy) * 8.0f) / 8.0f, 0.25f, 8.0f);
}

void Renderer::render(const Scene& scene, Resources& resources) {
    makePendingLook();
    cache_->newFrame();
    // Copies of pictures a scene change let go are freed before the new scene's are made.
    dropExpired();
    if (!softwareRenderer_) {
        drawWhole(scene, resources);
        return;
    }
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

void Renderer::drawWhole(const Scene& scene, Resources& resources) {
    record(scene, resources);
    applyClip(std::nullopt);
    // What a window's back buffer holds after a present is undefined: the clear covers it all.
    clearToBackground();
    int outputWidth = 0;
    int outputHeight = 0;
    if (!viewCoversOutput(outputWidth, outputHeight)) {
        drawBackdrop(outputWidth, outputHeight);
    }
    replay(std::nullopt);
    fills_->endFrame();
    recorded_.clear();
    dropExpired();
    lastScene_ = &scene;
    lastSceneName_ = scene.name();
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

void Renderer::record(const Scene& scene, Resources& resources) {
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Far enough that the output pixels a draw touches and those of a box it does not reach
    // never meet, whatever the rounding at this scale: one output pixel, in screen units.
    // tests/platform/render/damage_margin_test.cpp fails without it.
    margin_ = static_cast<int>(std::ceil(1.0f / std::max(0.125f, std::min(sx, sy))));
    recorded_.clear();
    clip_.reset();
    const Camera* camera = Camera::main(scene);
    background_ = camera != nullptr ? camera->backgroundColor : Color::black();
    backdrop_ = camera != nullptr ? camera->backdropPicture : nullptr;
    resources_ = &resources;
    struct Recording {
        bool& on;
        explicit Recording(bool& flag) : on(flag) { on = true; }
        ~Recording() { on = false; }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
    };
    const Recording recording(recording_);
    if (camera != nullptr) {
        drawSprites(scene);
    }
    drawUi(scene, resources);
    if (overlay_) {
        overlay_(*this);
    }
    dropHidden();
}

void Renderer::dropHidden() {
    for (std::size_t i = recorded_.size(); i-- > 1;) {
        const Recorded& r = recorded_[i];
        if (!r.texture || r.look.clip || std::fabs(r.look.degrees) >= 0.01f ||
            r.look.color.a < 1.0f) {
            continue;
        }
        const SDL_Rect at = pixelRect(r.look.screen);
        if (at.x > 0 || at.y > 0 || at.x + at.w < width_ || at.y + at.h < height_) {
            continue;
        }
        // Only a picture known opaque: one already on the GPU and looked at.
        const CachedPicture* const cached = cache_->current(r.texture);
        if (cached == nullptr || !cached->look.opaque) {
            continue;
        }
        recorded_.erase(recorded_.begin(), recorded_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void Renderer::replay(const std::optional<PixelBox>& within, bool withLive) {
    for (const Recorded& r : recorded_) {
        if (r.live && !withLive) {
            continue;
        }
        std::optional<PixelBox> clip = r.look.clip;
        if (within) {
            if (!r.look.reach.intersects(*within)) {
                continue;
            }
            clip = clip ? clip->intersected(*within) : *within;
        }
        applyClip(clip);
        if (r.texture) {
            issueTexture(r.texture, r.look.screen, r.look.color, r.look.degrees);
        } else {
            issueFill(r.look.screen, r.look.color);
        }
    }
    applyClip(std::nullopt);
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
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, channel(background_.r), channel(background_.g),
                               channel(background_.b), 255);
        const SDL_Rect around{box.x0 - 2, box.y0 - 2, box.x1 - box.x0 + 4, box.y1 - box.y0 + 4};
        SDL_RenderFillRect(renderer_, &around);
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

void Renderer::clearToBackground() {
    SDL_SetRenderDrawColor(renderer_, channel(background_.r), channel(background_.g),
                           channel(background_.b), 255);
    SDL_RenderClear(renderer_);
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

bool Renderer::viewCoversOutput(int& outputWidth, int& outputHeight) const {
    // The viewport in output pixels: SDL gives it in units of the scale.
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &view);
    SDL_RenderSetScale(renderer_, sx, sy);
    return SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) == 0 && view.x == 0 &&
           view.y == 0 && view.w >= outputWidth && view.h >= outputHeight;
}

void Renderer::drawBackdrop(int outputWidth, int outputHeight) {
    if (!backdrop_ || resources_ == nullptr || outputWidth <= 0 || outputHeight <= 0) {
        return;
    }
    const std::shared_ptr<Texture> picture = backdrop_();
    const CachedPicture* const cached = picture ? cache_->upToDate(picture) : nullptr;
    SDL_Texture* const texture = cached != nullptr ? cached->texture : nullptr;
    if (texture == nullptr) {
        return;
    }
    // The logical size keeps draws inside the view: it is set aside for this one copy.
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalWidth, &logicalHeight);
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &view);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    const Vec2 size = picture->screenSize();
    const float cover = std::max(static_cast<float>(outputWidth) / std::max(1.0f, size.x),
                                 static_cast<float>(outputHeight) / std::max(1.0f, size.y));
    const float w = size.x * cover;
    const float h = size.y * cover;
    const SDL_FRect dst{(static_cast<float>(outputWidth) - w) * 0.5f,
                        (static_cast<float>(outputHeight) - h) * 0.5f, w, h};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    if (logicalWidth > 0 && logicalHeight > 0) {
        SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
    } else {
        SDL_RenderSetViewport(renderer_, &view);
        SDL_RenderSetScale(renderer_, sx, sy);
    }
}

int Renderer::prepare(const Scene& scene, int most) {
    int done = 0;
    const auto ready = [&](const std::shared_ptr<Texture>& picture) {
        if (done >= most || !picture) {
            return;
        }
        if (!cache_->worthPreparing(picture)) {
            return;
        }
        if (cache_->upToDate(picture) != nullptr) {
            ++done;
        }
    };
    for (const UiDrawable* widget : scene.findComponents<UiDrawable>(true)) {
        ready(widget->storedPicture());
    }
    for (const SpriteRenderer* s : scene.findComponents<SpriteRenderer>(true)) {
        ready(s->sprite ? s->sprite->texture : nullptr);
    }
    return done;
}

void Renderer::drawSprites(const Scene& scene) {
    const Camera* camera = Camera::main(scene);
    auto sprites = scene.findComponents<SpriteRenderer>();
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) {
                         return a->sortingOrder < b->sortingOrder;
                     });
    const float ppu = camera->pixelsPerUnit();
    for (const SpriteRenderer* s : sprites) {
        if (!s->enabled || !s->sprite || !s->sprite->texture) {
            continue;
        }
        const Rect world = s->worldBounds();
        const Vec2 c = camera->worldToScreenPoint({world.center().x, world.center().y, 0.0f});
        const float w = world.width * ppu;
        const float h = world.height * ppu;
        drawTexture(s->sprite->texture, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, s->color,
                    s->gameObject().transform().worldRotationZ());
    }
}

void Renderer::drawUi(const Scene& scene, Resources& resources) {
    layoutScene(scene);
    FramePainter painter(*this, resources);
    for (const UiDrawItem& item : uiDrawList(scene)) {
        const SceneObject& o = *item.object;
        const RectTransform* r = o.rectTransform();
        if (r == nullptr) {
            continue;
        }
        const auto& found = o.componentsOf<UiDrawable>();
        if (found.empty()) {
            continue;
        }
        const ScreenQuad q = screenQuad(*r);
        if (q.size.x <= 0.01f || q.size.y <= 0.01f) {
            continue; // scaled to nothing: hidden
        }
        drawables_.clear();
        for (void* d : found) {
            drawables_.push_back(static_cast<UiDrawable*>(d));
        }
        std::stable_sort(drawables_.begin(), drawables_.end(),
                         [](const UiDrawable* a, const UiDrawable* b) {
                             return a->drawOrder() < b->drawOrder();
                         });
        setClip(item.clip);
        painter.setClip(item.clip);
        for (UiDrawable* d : drawables_) {
            d->draw(painter, q);
        }
    }
    setClip(std::nullopt);
}

bool Renderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        Log::error(std::string("Cannot read the screen: ") + SDL_GetError());
        return false;
    }
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
        0) {
        Log::error(std::string("Cannot read the screen: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool Renderer::screenshot(const std::string& file) const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        Log::error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                         surface->pixels, surface->pitch) != 0) {
        Log::error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    // Our own file, so that a write the device refuses late (a full disk fails at the flush,
    // after every buffered write looked fine) is seen and reported, not lost.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        Log::error("Screenshot failed: cannot write '" + file + "': " + std::strerror(errno));
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    const bool encoded =
        png_image_write_to_stdio(&image, out, 0, surface->pixels, surface->pitch, nullptr) != 0;
    const std::string encodeError = encoded ? std::string() : std::string(image.message);
    png_image_free(&image);
    const bool flushed = std::fflush(out) == 0 && std::ferror(out) == 0;
    const int flushErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!encoded || !flushed || !closed) {
        Log::error("Screenshot failed: cannot write '" + file +
                   "': " + (!encoded ? encodeError : std::string(std::strerror(flushErrno))));
        return false;
    }
    return true;
}

} // namespace engine
