/*
 * Turns a scene into SDL draw calls and reads the finished pixels back. render() has the frame's
 * draws recorded first. A GPU then gets them whole: drawWhole() clears, fills the bars beside the
 * view and calls replay(), while a renderer that works on the CPU goes to drawByChanges().
 * replay() sets the clip and hands a recorded draw to issueTexture() or issueFill(), which choose
 * the cheapest copy that gives the right pixels. SDL's clip is mirrored in appliedClip_, so it has
 * to be changed through applyClip(). Tint, alpha and blend mode are state kept on the SDL texture,
 * so they are set again before a copy.
 */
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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser names its WebGL's driver only through this extension; SwiftShader (a headless
// chromium's, or a browser without a usable GPU) rasterises on the CPU.
// clang-format off
EM_JS(int, scratch_webgl_rasters_on_cpu, (), {
    const gl = typeof GLctx !== "undefined" ? GLctx : null;
    if (!gl) return 0;
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
// clang-format on
#endif

namespace engine {
namespace {

// Out-of-range values are clamped before the cast, which would otherwise wrap. The product is
// rounded to the nearest step: 0.5 gives 127.5 and so 128, not 127.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Colours are packed with red in the top byte: shift 24 gives red, 16 green, 8 blue and 0 alpha.
// For 0x11223344, shift 16 gives 0x22.
Uint8 byteOf(std::uint32_t rgba, int shift) {
    return static_cast<Uint8>((rgba >> shift) & 0xFFu);
}

} // namespace

void Renderer::CanvasDeleter::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}

namespace {

// A failed query counts as not software.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Whether the renderer's pixels are worked out on the CPU: SDL's software renderer, or a GL
// driver that rasterises there (Mesa's llvmpipe and softpipe, as under Xvfb, or SwiftShader).
// A frame drawn whole costs those per pixel, so they draw by changes.
bool rastersOnCpu(SDL_Renderer* renderer) {
    if (isSoftware(renderer)) {
        return true;
    }
#ifdef __EMSCRIPTEN__
    return scratch_webgl_rasters_on_cpu() != 0;
#else
    // glGetString answers for the current context, not for the renderer passed in. With none
    // current there is nothing to ask, and the renderer is taken not to raster on the CPU.
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01; // GL_RENDERER
    // Looked up through SDL, so nothing here has to link against a GL library.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GL_RENDERER_NAME) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string driver(reinterpret_cast<const char*>(name));
    // Searched for as part of the string, since drivers put versions and other details around
    // their name.
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (driver.find(cpu) != std::string::npos) {
            return true;
        }
    }
    return false;
#endif
}

} // namespace

// The SDL renderer is borrowed: the destructor does not destroy it. Members are built in the order
// the header declares them, so softwareRenderer_ is ready when cache_ takes it. The callback given
// to cache_ reads appliedClip_, which is built after cache_, so it can be called only once
// construction is done.
Renderer::Renderer(SDL_Renderer* renderer, int width, int height, Screen screen)
    : renderer_(renderer), width_(width), height_(height), softwareRenderer_(isSoftware(renderer)),
      drawsWhole_(!rastersOnCpu(renderer)),
      cache_(
          std::make_unique<TextureCache>(renderer, softwareRenderer_, [this] { reapplyClip(); })),
      fills_(std::make_unique<FillTextures>(renderer)), screen_(screen) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Defaulted here and not in the header, where TextureCache and FillTextures are incomplete types
// that unique_ptr could not delete.
Renderer::~Renderer() = default;

bool Renderer::placeDecode(const std::shared_ptr<Texture>& texture, const DecodeInto& decode) {
    return cache_->placeDecode(texture, decode);
}

void Renderer::dropExpired() {
    cache_->dropExpired();
}

// Between frames the cache's current frame is still the one last drawn, because render() starts
// the new one.
std::vector<std::shared_ptr<const Texture>> Renderer::picturesDrawnLastFrame() const {
    return cache_->drawnThisFrame();
}

// The fill tiles and the canvas are textures of the lost device too, so they are dropped along
// with the cache's. With the canvas gone there is no last frame to draw changes over, hence
// wholeNext_.
void Renderer::deviceReset() {
    cache_->deviceReset();
    fills_ = std::make_unique<FillTextures>(renderer_);
    canvas_.reset();
    wholeNext_ = true;
}

// Draws one picture by the first way that fits: a plain fill for a single colour, its pieces if it
// is sliced, a copy already scaled to the output size, a split copy with an unblended inside, or
// an ordinary copy. A turned picture skips the shortcuts that need whole pixels. When the cache
// has no usable texture, nothing is drawn.
void Renderer::issueTexture(const std::shared_ptr<Texture>& texture, Rect screen, Color tint,
                            float degrees) {
    CachedPicture* const cached = cache_->upToDate(texture);
    if (cached == nullptr) {
        return;
    }
    CachedPicture& entry = *cached;
    SDL_Texture* t = entry.texture;
    // Marked before the fill shortcut below returns, so a picture shown as a fill still counts as
    // drawn in this frame.
    entry.drawnInFrame = cache_->frame();
    // Less than a hundredth of a degree, either way, counts as upright and keeps the whole-pixel
    // paths.
    const bool turned = std::fabs(degrees) >= 0.01f;
    // A picture of one colour needs no texture copy: its colour times the tint is filled in. A
    // turned one cannot go this way, as a fill has no angle.
    if (entry.look.uniform && !turned) {
        const std::uint32_t c = *entry.look.uniform;
        issueFill(screen, Color{byteOf(c, 24) / 255.0f, byteOf(c, 16) / 255.0f,
                                byteOf(c, 8) / 255.0f, byteOf(c, 0) / 255.0f} *
                              tint);
        return;
    }
    const Uint8 alpha = channel(tint.a);
    const std::uint32_t key = packedRgba(channel(tint.r), channel(tint.g), channel(tint.b), alpha);
    // The cache may offer a copy with the tint already worked in. One in TARGET_FORMAT is drawn
    // with its alpha modulation at 255, others still get the tint's alpha here. Without such a
    // copy, SDL modulates the picture's own texture.
    if (SDL_Texture* tinted = cache_->tinted(entry, *texture, key, turned)) {
        t = tinted;
        SDL_SetTextureAlphaMod(t, entry.tinted.format == TARGET_FORMAT ? 255 : alpha);
    } else {
        // Set even for a white tint, because the texture keeps the modulation of its previous
        // draw.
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
        // Only the picture's own texture is swapped for one at size. For example, a 100x50 picture
        // drawn 100x50 at scale 2 covers 200x100 output pixels, so a copy of that size is asked
        // for; a 200x100 picture there already fits and is copied as it is.
        if (t == entry.texture &&
            (pixelsWide != texture->width() || pixelsHigh != texture->height())) {
            if (SDL_Texture* atSize = cache_->atSize(entry, pixelsWide, pixelsHigh)) {
                // The copy at size is a separate texture with modulation of its own, so what was
                // set on t does not reach it.
                SDL_SetTextureColorMod(atSize, byteOf(key, 24), byteOf(key, 16), byteOf(key, 8));
                SDL_SetTextureAlphaMod(atSize, alpha);
                // Not the picture's mode now: making the copy set that to none.
                SDL_SetTextureBlendMode(atSize, mode);
                SDL_RenderCopy(renderer_, atSize, nullptr, &dst);
                return;
            }
        }
        // Blending is slow on the CPU, so the opaque inside is copied without it. That holds only
        // at full alpha, and the inner rectangle, given in the picture's pixels, matches the
        // target only when nothing is scaled.
        if (softwareRenderer_ && entry.look.inner.w > 0 && alpha == 255 && sx == 1.0f &&
            sy == 1.0f && dst.w == texture->width() && dst.h == texture->height()) {
            copyAroundOpaqueInside(t, entry.look.inner, dst);
            return;
        }
        SDL_RenderCopy(renderer_, t, nullptr, &dst);
        return;
    }
    // Flips y by measuring from the top: with a height of 960, a picture at y 100 and 50 high
    // starts at 810. The place stays fractional here, so a turning picture does not jump between
    // whole pixels.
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

// Splits the target among the picture's pieces and copies them in turn. The middle goes to
// drawSlicedMiddle() when its columns repeat and stored rows match output rows; otherwise SDL
// stretches it like the other pieces.
void Renderer::drawSliced(const CachedPicture& entry, const Texture& texture, SDL_Texture* t,
                          Rect screen, float degrees, bool plain) {
    if (std::fabs(degrees) >= 0.01f) {
        drawSlicedTurned(texture, t, screen, degrees);
        return;
    }
    const SDL_Rect dst = pixelRect(screen);
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Whole screen units per stored pixel at this output's scale, or 0 when there is none.
    const int perUnit = static_cast<int>(std::lround(sx));
    // A scale of 2 passes. A scale of 1.5 rounds to 2, which is not 1.5, so it fails and the
    // middle is stretched.
    const bool wholeScale = perUnit >= 1 && sx == sy && static_cast<float>(perUnit) == sx;
    const bool atHeight =
        static_cast<int>(std::lround(static_cast<float>(dst.h) * sy)) == texture.height();
    const auto pieces = slicePieces(*texture.slices(), texture.width(), texture.height(), dst);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const SlicePiece& p = pieces[i];
        if (p.destination.w <= 0 || p.destination.h <= 0) {
            continue;
        }
        // Piece 1 is the middle. Its stored width must be a whole number of screen units: 3 stored
        // pixels at 2 a unit would leave half a unit over in each repeat.
        if (i == 1 && entry.look.middle.repeats && atHeight && wholeScale &&
            p.source.w % perUnit == 0) {
            drawSlicedMiddle(entry, texture, t, p, perUnit, plain);
            continue;
        }
        SDL_RenderCopy(renderer_, t, &p.source, &p.destination);
    }
}

void Renderer::drawSlicedTurned(const Texture& texture, SDL_Texture* t, Rect screen,
                                float degrees) {
    // Each piece turned about the whole picture's centre.
    const SDL_FRect whole{screen.x, static_cast<float>(height_) - (screen.y + screen.height),
                          screen.width, screen.height};
    // The pieces are laid out from the origin, so their x is an offset into the picture, added to
    // its real place below.
    const SDL_Rect size{0, 0, static_cast<int>(std::lround(screen.width)),
                        static_cast<int>(std::lround(screen.height))};
    for (const SlicePiece& p :
         slicePieces(*texture.slices(), texture.width(), texture.height(), size)) {
        if (p.destination.w > 0 && p.destination.h > 0) {
            const SDL_FRect to{whole.x + static_cast<float>(p.destination.x), whole.y,
                               static_cast<float>(p.destination.w), whole.h};
            // SDL takes the centre relative to the piece's own corner. In a picture 100 wide, a
            // piece starting at 30 gets 50 - 30 = 20, and one starting at 70 gets -20: both name
            // the same point.
            const SDL_FPoint centre{whole.w * 0.5f - static_cast<float>(p.destination.x),
                                    whole.h * 0.5f};
            SDL_RenderCopyExF(renderer_, t, &p.source, &to, -degrees, &centre, SDL_FLIP_NONE);
        }
    }
}

void Renderer::drawSlicedMiddle(const CachedPicture& entry, const Texture& texture, SDL_Texture* t,
                                const SlicePiece& p, int perUnit, bool plain) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // The mode the caller set is remembered, since the bands change it, and put back at the end
    // for the pieces drawn after this one.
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
    const SlicedMiddle& m = entry.look.middle;
    // Band borders must fall on whole screen units, or the divisions by perUnit below would lose
    // rows.
    const bool split = plain && !entry.look.opaque && m.opaqueBottom > m.opaqueTop &&
                       m.opaqueTop % perUnit == 0 && m.opaqueBottom % perUnit == 0;
    // With 2 stored pixels a unit, opaque rows 6 to 30 and a height of 40, the bands are 3, 12 and
    // 5 units high, starting at 0, 3 and 15. Unsplit, the rows are 0, 0, 0 and the height: the
    // first two bands are empty and the last one is the whole middle.
    const int rows[4] = {0, split ? m.opaqueTop : 0, split ? m.opaqueBottom : 0, texture.height()};
    const int step = p.source.w / perUnit;
    for (int band = 0; band < 3; ++band) {
        if (rows[band + 1] <= rows[band]) {
            continue;
        }
        // Band 1 has rows only after a split, so unblended copying there touches just the opaque
        // rows.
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
        // The last copy is cut, in source and target alike, so it is not squeezed: a step of 4
        // across 10 units gives widths 4, 4 and 2.
        for (int x = 0; x < p.destination.w; x += step) {
            const int w = std::min(step, p.destination.w - x);
            const SDL_Rect src{p.source.x, rows[band], w * perUnit, high * perUnit};
            const SDL_Rect to{p.destination.x + x, top, w, high};
            SDL_RenderCopy(renderer_, t, &src, &to);
        }
    }
    SDL_SetTextureBlendMode(t, mode);
}

// The rectangles in `edges` serve as source and, moved by dst's corner, as target, so dst must
// have the picture's size. The top and bottom strips take the full width and the side strips just
// the rows between, so no translucent pixel is blended twice. The texture is left in blend mode.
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

// Edges are rounded, not sizes, so neighbours that share an edge leave no gap and do not overlap.
// From x 10.4 with width 10.3, the edges 10.4 and 20.7 become 10 and 21, a width of 11, and a
// neighbour starting at 20.7 starts at 21.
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

// Fills a rectangle with one colour. On the software renderer, a translucent fill of at least
// SMALL_FILL pixels is laid out of copies of a cached tile instead of being blended by SDL's fill.
void Renderer::issueFill(Rect screen, Color color) {
    const Uint8 r = channel(color.r);
    const Uint8 g = channel(color.g);
    const Uint8 b = channel(color.b);
    const Uint8 a = channel(color.a);
    const SDL_Rect dst = pixelRect(screen);
    if (softwareRenderer_ && a < 255 && dst.w * dst.h >= SMALL_FILL) {
        // The tile is asked for by colour without alpha, which is set as modulation below, so a
        // fading fill keeps asking for the same colour. Without a texture the ordinary fill
        // further down is used.
        const auto tile =
            fills_->get((std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b, dst.w, dst.h);
        if (tile.texture != nullptr) {
            SDL_SetTextureAlphaMod(tile.texture, a);
            for (int y = 0; y < dst.h; y += tile.height) {
                for (int x = 0; x < dst.w; x += tile.width) {
                    // Tiles at the right and bottom are cut to what is left, so the fill stays
                    // inside dst.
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

// applyClip() does nothing when the clip equals appliedClip_, so that record is first replaced by
// an impossible box. The wanted clip is copied out beforehand, as the replacement would overwrite
// it.
void Renderer::reapplyClip() {
    const std::optional<PixelBox> clip = appliedClip_;
    appliedClip_ = PixelBox{0, 0, -1, -1}; // no clip SDL could hold: set again
    applyClip(clip);
}

// Skips SDL when the clip is already set, which saves a call for runs of draws under the same
// clip. An empty optional means no clipping.
void Renderer::applyClip(const std::optional<PixelBox>& clip) {
    if (clip == appliedClip_) {
        return;
    }
    appliedClip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // The box holds its far edges, SDL wants sizes. A box whose edges have crossed gets size 0,
    // not a negative one.
    const SDL_Rect r{clip->x0, clip->y0, std::max(0, clip->x1 - clip->x0),
                     std::max(0, clip->y1 - clip->y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Takes the smaller axis and rounds it to eighths: 1.3 times 8 is 10.4, rounded to 10, which gives
// 1.25. The result stays between 0.25 and 8.
float Renderer::outputScale() const {
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return std::clamp(std::round(std::min(sx, sy) * 8.0f) / 8.0f, 0.25f, 8.0f);
}

// The pending look is a copy of the screen, so it has to be made before anything of the new frame
// is drawn over it.
void Renderer::render(const Scene& scene, Resources& resources) {
    makePendingLook();
    cache_->newFrame();
    // Copies of pictures a scene change let go are freed before the new scene's are made.
    dropExpired();
    if (drawsWhole_) {
        drawWhole(scene, resources);
        return;
    }
    drawByChanges(scene, resources);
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
    // The record shares ownership of its textures. Emptying it first lets dropExpired() free the
    // pictures that nothing else holds.
    recorded_.clear();
    dropExpired();
    lastScene_ = &scene;
    lastSceneName_ = scene.name();
}

// Issues the recorded draws in their order, so later ones land on top. With `within`, a draw that
// does not reach it is skipped and the others are clipped to the overlap: a clip from 20 to 100
// within 0 to 50 becomes 20 to 50. The clip is removed at the end, so that what is drawn next is
// not cut.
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

// Written at full alpha whatever the background's own, so old pixels are replaced and do not show
// through.
void Renderer::fillBackground(const SDL_Rect& area) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(background_.r), channel(background_.g),
                           channel(background_.b), 255);
    SDL_RenderFillRect(renderer_, &area);
}

void Renderer::clearToBackground() {
    SDL_SetRenderDrawColor(renderer_, channel(background_.r), channel(background_.g),
                           channel(background_.b), 255);
    SDL_RenderClear(renderer_);
}

// The scale is set to 1 while the viewport is read, then put back. A 540 wide view centred in an
// output 1000 wide starts at x 230, so the answer is false and there are bars to fill.
bool Renderer::viewCoversOutput(int& outputWidth, int& outputHeight) const {
    // The viewport in output pixels: SDL gives it in units of the scale.
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &view);
    SDL_RenderSetScale(renderer_, sx, sy);
    // The output size is asked for first, as the comparisons after it read the values it fills in.
    // If that fails, the caller's values stand; drawWhole() starts them at 0, which makes
    // drawBackdrop() return.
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
    // Logical size, scale and viewport are read before the logical size is switched off, because
    // SDL changes the other two with it.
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
    // The larger ratio covers both directions: a 1000x1000 picture on a 1920x1080 output is scaled
    // by 1.92 to 1920x1920 and starts at y -420, its overhang cut evenly. Sizes below 1 count as
    // 1, so an empty picture does not divide by zero.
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

// Goes through widgets first, then sprites, hidden ones included, until `most` pictures are ready.
// Those the cache finds not worth preparing, or cannot make, do not use up the budget. With `most`
// at 0 or less nothing is uploaded.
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

bool Renderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        Log::error(std::string("Cannot read the screen: ") + SDL_GetError());
        return false;
    }
    // Four bytes a pixel with no padding between rows, so a row is width * 4 bytes; 540x960 needs
    // 2,073,600. The product is taken in size_t, so a large output does not overflow int.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
        0) {
        Log::error(std::string("Cannot read the screen: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Reads the pixels into a surface before opening the file, so a failed read leaves an existing
// file untouched. After that, encoding, flushing and closing must all succeed for it to return
// true.
bool Renderer::screenshot(const std::string& file) const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        Log::error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    // The null test comes first, since the read uses the surface's pixels and pitch. The smart
    // pointer frees the surface on the early returns too.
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
    // libpng's simplified API expects the struct zeroed, with its version set, before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    const bool encoded =
        png_image_write_to_stdio(&image, out, 0, surface->pixels, surface->pitch, nullptr) != 0;
    // The encoder's message lives inside the image struct, so it is copied out before that is
    // freed.
    const std::string encodeError = encoded ? std::string() : std::string(image.message);
    png_image_free(&image);
    const bool flushed = std::fflush(out) == 0 && std::ferror(out) == 0;
    // Saved at once, because fclose() may change errno. The close runs whatever the encoder and
    // the flush returned, so the file handle is not leaked.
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
