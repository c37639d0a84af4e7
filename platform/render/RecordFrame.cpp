// Renderer: recording a frame's draw list. The scene's sprites by sorting order, then the UI
// draw list, each widget drawing itself through a Painter, then the overlay; nothing is drawn
// until the list is whole.

#include "platform/render/Renderer.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiDrawable.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// What the widgets of one frame draw with: this renderer, the frame's resources and the clip of
// the object being drawn.
class FramePainter final : public Painter {
public:
    FramePainter(Renderer& renderer, Resources& resources)
        : renderer_(renderer), resources_(resources) {}
    // No clip is passed on: the renderer cuts by its own clip_, so drawUi() must set that one as
    // well as this painter's before a widget draws.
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
    // The clip as a screen rectangle with its origin bottom-left, for widgets to ask about; the
    // renderer keeps the same clip as a PixelBox counted from the top.
    std::optional<Rect> clip_;
};

} // namespace

void Renderer::drawTexture(const std::shared_ptr<Texture>& texture, Rect screen, Color tint,
                           float degrees) {
    // A draw that would leave no pixel is dropped before it is recorded, so a picture with a tint
    // alpha of 0 never counts as a difference between frames.
    if (!texture || texture->width() == 0 || texture->height() == 0 || screen.width <= 0.0f ||
        screen.height <= 0.0f || tint.a <= 0.0f) {
        return;
    }
    // Outside record() a draw goes out at once; inside it, it only joins the list.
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
        // A turn under 0.01 degrees counts as none, as in dropHidden(). At an output scale of 2
        // every picture is uncut, even one drawn at its own size.
        look.uncut = std::fabs(degrees) >= 0.01f || sx != 1.0f || sy != 1.0f ||
                     dst.w != texture->fullWidth() || dst.h != texture->height();
    }
    recorded_.push_back({look, texture});
}

void Renderer::fillRect(Rect screen, Color color) {
    if (screen.width <= 0.0f || screen.height <= 0.0f || color.a <= 0.0f) {
        return;
    }
    if (!recording_) {
        issueFill(screen, color);
        return;
    }
    // Picture number 0 and the null texture recorded with it mark a fill; dropHidden() passes over
    // such entries, even opaque ones that cover the view.
    DrawLook look{0, 0, screen, color, 0.0f, clip_, {}};
    look.reach = reachOf(screen, 0.0f, static_cast<float>(height_), clip_, margin_);
    recorded_.push_back({look, nullptr});
}

// Turns a clip counted from the bottom into a box counted from the top: in a view 600 high, y 100
// and height 50 give rows 450 to 500. While recording, the box is only remembered and copied into
// each look that follows; otherwise it is applied straight away. No clip means draws are not cut.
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

// Margin, empty list and cleared clip must be in place before the first draw, since drawTexture()
// and fillRect() read or fill them. Later entries lie on top, so the order is sprites, UI,
// overlay. Without a camera the background is black and sprites are left out, but the UI and
// overlay are still recorded.
void Renderer::record(const Scene& scene, Resources& resources) {
    // The smaller scale decides the margin: 2 gives 1 unit, 0.5 gives 2, and the floor of 0.125
    // keeps it at 8 or less.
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
    // Clears the flag however record() is left, an exception from a widget included; left on,
    // later direct draws would pile up in the list instead of being issued. It cannot be copied,
    // as a copy's end would switch recording off early.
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

// Searches from the topmost draw down for an unclipped, unturned, opaque picture that covers the
// whole view, and erases all draws beneath it. The loop stops at index 1, because entry 0 has
// nothing below it; an empty list is never entered.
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
        // The erase shifts the entries, so `r` is no longer valid after it; hence the return.
        recorded_.erase(recorded_.begin(), recorded_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// Needs a main camera, which record() checks before calling. Sprites with equal sortingOrder keep
// the order in which the scene lists them.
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
        // The rectangle is built around the projected centre: a 2 x 1 sprite at 50 pixels per
        // unit, centred on (400, 300), gives 100 x 50 from (350, 275).
        drawTexture(s->sprite->texture, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, s->color,
                    s->gameObject().transform().worldRotationZ());
    }
}

void Renderer::drawUi(const Scene& scene, Resources& resources) {
    // Layout comes first, as the quads below are read from the rects.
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
            // The cast from void* holds only if the pointer was stored as a UiDrawable*; one
            // stored as a derived type could point elsewhere.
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
    // Otherwise the overlay, recorded next, would be cut to the last widget's clip.
    setClip(std::nullopt);
}

} // namespace engine
