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

constexpr Uint32 TARGET_FORMAT = SDL_PIXELFORMAT_ARGB8888;
// Pixels of conversion buffer: uploads and worked-in tints go through it in bands this large.
constexpr std::size_t KEEP_UPLOAD_BUFFER = 128 * 128;
// A tint as RGBA bytes, red in the high byte.
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
// Blended fills smaller than this many pixels cost SDL less than a copy does.
constexpr int SMALL_FILL = 64 * 64;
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

// RGBA bytes as TARGET_FORMAT words, `width` by `rows` from rows `pitch` bytes apart.
bool toTargetFormat(const std::uint8_t* rgba, int pitch, int width, int rows, std::uint32_t* out) {
    static_assert(TARGET_FORMAT == SDL_PIXELFORMAT_ARGB8888);
    if constexpr (std::endian::native == std::endian::little) {
        swapRedAndBlue(rgba, pitch, width, rows, reinterpret_cast<std::uint8_t*>(out));
        return true;
    }
    return SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, rgba, pitch, TARGET_FORMAT, out,
                             width * 4) == 0;
}

Uint8 byteOf(std::uint32_t rgba, int shift) {
    return static_cast<Uint8>((rgba >> shift) & 0xFFu);
}

// RGBA bytes times a tint, as ARGB8888, in SDL's own arithmetic for a modulated copy.
void tintPixels(const std::uint8_t* rgba, std::size_t count, std::uint32_t tint,
                std::vector<std::uint32_t>& out) {
    const unsigned m[4] = {byteOf(tint, 24), byteOf(tint, 16), byteOf(tint, 8), byteOf(tint, 0)};
    out.resize(count);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        const unsigned r = p[0] * m[0] / 255;
        const unsigned g = p[1] * m[1] / 255;
        const unsigned b = p[2] * m[2] / 255;
        const unsigned a = p[3] * m[3] / 255;
        out[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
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

struct Renderer::Entry {
    std::weak_ptr<Texture> owner;
    bool drawnHere = false; // a frame drawn into this texture (a scene's last look)
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    // What its pixels allow: copied unblended (opaque, or inside its blended edges), drawn as
    // a fill (one colour), a sliced middle repeated at its size.
    PixelLook look;
    // The picture with its tint worked into its pixels, so the copy needs no modulation
    // (SDL's software renderer has no fast path for a modulated copy).
    SDL_Texture* tinted = nullptr;
    std::uint32_t tintedWith = 0;
    std::uint64_t tintedVersion = 0;
    Uint32 tintedFormat = 0;
    // Copies at the sizes the picture is drawn at (a panel, a button stretched to its box),
    // kept while drawn every frame: SDL's scaled blended copy is its slowest, an unscaled fast.
    struct Scaled {
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t drawnInFrame = 0;
    };
    std::vector<Scaled> scaled;
    std::uint64_t drawnInFrame = 0;
    // A decode writing into the locked texture: its memory is the decoder's until it is done.
    std::future<std::string> placed;
    std::shared_ptr<PixelLook> placedLook; // written by the decoder once the rows are
    std::uint8_t* placedRows = nullptr;
    std::uint64_t placedVersion = 0;
    ~Entry() {
        if (placed.valid()) {
            placed.wait();
        }
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        if (tinted != nullptr) {
            SDL_DestroyTexture(tinted);
        }
        for (const Scaled& s : scaled) {
            SDL_DestroyTexture(s.texture);
        }
    }
};

void Renderer::CanvasDeleter::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}

Renderer::Renderer(SDL_Renderer* renderer, int width, int height, Screen screen)
    : renderer_(renderer), width_(width), height_(height),
      fills_(std::make_unique<FillTextures>(renderer)), screen_(screen) {
    SDL_RendererInfo info{};
    // A GPU modulates for free; SDL's software renderer has no fast modulated copy.
    softwareRenderer_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    cache_.clear();
}

void Renderer::deviceReset() {
    // A picture drawn here reads itself back from its texture, which has no other source: it
    // stays, whatever the reset left in it.
    std::erase_if(cache_, [](const auto& e) { return !e.second || !e.second->drawnHere; });
    fills_ = std::make_unique<FillTextures>(renderer_);
    canvas_.reset();
    wholeNext_ = true;
}

SDL_Texture* Renderer::gpuTexture(const std::shared_ptr<Texture>& texture) {
    auto& slot = cache_[texture.get()];
    if (!slot || slot->owner.lock() != texture) {
        slot = std::make_unique<Entry>();
        slot->owner = texture;
        // The target's own format: SDL's fast blitters serve ARGB8888 to ARGB8888 only.
        slot->texture = SDL_CreateTexture(renderer_, TARGET_FORMAT, SDL_TEXTUREACCESS_STATIC,
                                          texture->width(), texture->height());
        if (slot->texture == nullptr) {
            Log::error(std::string("Cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
    }
    if (slot->placed.valid()) {
        finishPlaced(*slot, *texture);
    }
    if (slot->version != texture->version() && slot->texture != nullptr) {
        upload(*slot, *texture);
        // What is drawn now is the uploaded copy; a picture from a file can be decoded again.
        texture->releasePixels();
    }
    return slot->texture;
}

void Renderer::keepDrawn(const std::shared_ptr<Texture>& picture, SDL_Texture* drawn, bool opaque) {
    auto entry = std::make_unique<Entry>();
    entry->owner = picture;
    entry->texture = drawn;
    entry->version = picture->version();
    entry->look.opaque = opaque;
    entry->drawnHere = true;
    cache_[picture.get()] = std::move(entry);
}

bool Renderer::placeDecode(const std::shared_ptr<Texture>& texture, const DecodeInto& decode) {
    // Below this a picture's copy beside its texture costs little, and a clone painted on (a
    // cell's cover) would leave a placed texture unused.
    constexpr std::size_t PLACE_FROM = 256 * 1024;
    static_assert(TARGET_FORMAT == SDL_PIXELFORMAT_ARGB8888, "decodes write B, G, R, A bytes");
    if (!softwareRenderer_ || !texture ||
        static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) *
                4 <
            PLACE_FROM) {
        return false;
    }
    auto entry = std::make_unique<Entry>();
    entry->owner = texture;
    entry->texture = SDL_CreateTexture(renderer_, TARGET_FORMAT, SDL_TEXTUREACCESS_STREAMING,
                                       texture->width(), texture->height());
    void* rows = nullptr;
    int pitch = 0;
    // The looks at the pixels read them as whole rows, four bytes a pixel.
    if (entry->texture == nullptr || SDL_LockTexture(entry->texture, nullptr, &rows, &pitch) != 0 ||
        pitch != texture->width() * 4) {
        return false;
    }
    entry->placedRows = static_cast<std::uint8_t*>(rows);
    entry->placedVersion = texture->version();
    // The pixels are looked at where they were decoded, off the frame's thread.
    entry->placedLook = std::make_shared<PixelLook>();
    const int w = texture->width();
    const int h = texture->height();
    entry->placed = decode(
        entry->placedRows, pitch,
        [look = entry->placedLook, rows = entry->placedRows, w, h, slices = texture->slices()] {
            *look =
                lookAtPixels({rows, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4},
                             w, h, slices, {0, 0, w, h}, false, true);
        });
    cache_[texture.get()] = std::move(entry);
    return true;
}

void Renderer::finishPlaced(Entry& slot, const Texture& texture) {
    std::string why;
    try {
        why = slot.placed.get();
    } catch (const std::exception& e) { // the decoders went before the job ran
        why = "Missing or unreadable picture '" + texture.name + "': " + e.what();
    }
    const std::span<std::uint8_t> pixels(slot.placedRows,
                                         static_cast<std::size_t>(texture.width()) *
                                             static_cast<std::size_t>(texture.height()) * 4);
    if (!why.empty()) {
        // Read clear, as a picture that cannot be decoded does; whatever the decoder left goes.
        Log::error(why);
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
        *slot.placedLook = lookAtPixels(pixels, texture.width(), texture.height(), texture.slices(),
                                        {0, 0, texture.width(), texture.height()}, false, true);
    }
    SDL_UnlockTexture(slot.texture);
    slot.placedRows = nullptr;
    slot.look = *slot.placedLook;
    slot.placedLook.reset();
    slot.version = slot.placedVersion;
}

void Renderer::upload(Entry& slot, const Texture& texture) {
    // A brush stroke changes a few hundred pixels of a cover: send only those.
    const Texture::Region r = texture.changedSince(slot.version);
    if (r.empty()) {
        slot.version = texture.version();
        return;
    }
    const auto& rgba = texture.pixels();
    const int pitch = texture.width() * 4;
    const std::size_t first =
        (static_cast<std::size_t>(r.y) * static_cast<std::size_t>(texture.width()) +
         static_cast<std::size_t>(r.x)) *
        4;
    // Converted in bands of rows: a whole picture's converted twin (2 MiB for a background)
    // would come at a scene change, while the old scene's pictures and the new one's are held.
    const int band = std::max(1, static_cast<int>(KEEP_UPLOAD_BUFFER) / r.width);
    upload_.resize(static_cast<std::size_t>(r.width) *
                   static_cast<std::size_t>(std::min(band, r.height)));
    for (int y = 0; y < r.height; y += band) {
        const int rows = std::min(band, r.height - y);
        const SDL_Rect area{r.x, r.y + y, r.width, rows};
        const std::size_t from =
            first + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        if (!toTargetFormat(rgba.data() + from, pitch, r.width, rows, upload_.data()) ||
            SDL_UpdateTexture(slot.texture, &area, upload_.data(), r.width * 4) != 0) {
            Log::error(std::string("Cannot upload a texture: ") + SDL_GetError());
            return;
        }
    }
    lookAt(slot, texture, rgba, r);
    slot.version = texture.version();
}

void Renderer::lookAt(Entry& slot, const Texture& texture, std::span<const std::uint8_t> rgba,
                      const Texture::Region& r) {
    const bool whole = r.width == texture.width() && r.height == texture.height();
    PixelLook look = lookAtPixels(rgba, texture.width(), texture.height(), texture.slices(), r,
                                  slot.look.opaque, false);
    // A partial write does not look at a sliced middle again.
    if (!(texture.slices() && whole)) {
        look.middle = slot.look.middle;
    }
    slot.look = look;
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
    SDL_Texture* t = gpuTexture(texture);
    if (t == nullptr) {
        return;
    }
    Entry& entry = *cache_[texture.get()];
    entry.drawnInFrame = frame_;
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
    if (SDL_Texture* tinted = tintedTexture(entry, *texture, key, turned)) {
        t = tinted;
        SDL_SetTextureAlphaMod(t, entry.tintedFormat == TARGET_FORMAT ? 255 : alpha);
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
            if (SDL_Texture* atSize = scaledTexture(entry, pixelsWide, pixelsHigh)) {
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

SDL_Texture* Renderer::tintedTexture(Entry& entry, const Texture& texture, std::uint32_t tint,
                                     bool turned) {
    // An opaque picture's copy has no alpha channel: its alpha is the copy's one alpha, which
    // SDL blends fast, so a fading picture (a scene's last look) is worked in once, not per
    // frame. Turned, it keeps its alpha channel for the corners.
    const bool alphaOfItsOwn = entry.look.opaque && !turned;
    const std::uint32_t worked = alphaOfItsOwn ? (tint | 0xFFu) : tint;
    if (!softwareRenderer_ || (worked == WHITE && !(alphaOfItsOwn && tint != WHITE))) {
        return nullptr;
    }
    const Uint32 format =
        alphaOfItsOwn ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888) : TARGET_FORMAT;
    if (entry.tinted != nullptr && entry.tintedWith == worked &&
        entry.tintedVersion == entry.version && entry.tintedFormat == format) {
        return entry.tinted;
    }
    // Only while the CPU copy is at hand (labels, painted pictures): decoding a picture again
    // would cost more than the modulated copy. Working a new tint in and sending it costs less
    // than one modulated copy, so a fading label gains too.
    if (!texture.holdsPixels()) {
        return nullptr;
    }
    if (entry.tinted != nullptr && entry.tintedFormat != format) {
        SDL_DestroyTexture(entry.tinted);
        entry.tinted = nullptr;
    }
    if (entry.tinted == nullptr) {
        entry.tinted = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC,
                                         texture.width(), texture.height());
        if (entry.tinted == nullptr) {
            return nullptr;
        }
        entry.tintedFormat = format;
    }
    // In bands of rows, so a whole screen's picture needs no second whole-screen buffer.
    const int w = texture.width();
    const int band = std::max(1, static_cast<int>(KEEP_UPLOAD_BUFFER) / w);
    const auto& rgba = texture.pixels();
    for (int y = 0; y < texture.height(); y += band) {
        const int rows = std::min(band, texture.height() - y);
        const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        tintPixels(rgba.data() + from, static_cast<std::size_t>(rows) * static_cast<std::size_t>(w),
                   worked, upload_);
        const SDL_Rect area{0, y, w, rows};
        if (SDL_UpdateTexture(entry.tinted, &area, upload_.data(), w * 4) != 0) {
            return nullptr;
        }
    }
    entry.tintedWith = worked;
    entry.tintedVersion = entry.version;
    return entry.tinted;
}

SDL_Texture* Renderer::scaledTexture(Entry& entry, int width, int height) {
    if (!softwareRenderer_ || width <= 0 || height <= 0 || width * height < SMALL_FILL) {
        return nullptr;
    }
    auto it = std::find_if(entry.scaled.begin(), entry.scaled.end(), [&](const Entry::Scaled& s) {
        return s.width == width && s.height == height;
    });
    if (it == entry.scaled.end()) {
        // Made at once: an unblended scaled copy and an unscaled blended one cost less than one
        // scaled blended copy, so even a panel growing frame by frame gains.
        SDL_Texture* made =
            SDL_CreateTexture(renderer_, TARGET_FORMAT, SDL_TEXTUREACCESS_TARGET, width, height);
        if (made == nullptr) {
            return nullptr;
        }
        entry.scaled.push_back({width, height, made, 0, frame_});
        it = std::prev(entry.scaled.end());
    }
    it->drawnInFrame = frame_;
    if (it->version != entry.version) {
        // SDL's own scaled copy, into the picture rather than the screen: the same pixels.
        SDL_Texture* const screen = SDL_GetRenderTarget(renderer_);
        // Going back to a picture being drawn into (a scene's last look) resets its scale.
        float sx = 1.0f;
        float sy = 1.0f;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(entry.texture, 255);
        const bool made = SDL_SetRenderTarget(renderer_, it->texture) == 0 &&
                          SDL_RenderCopy(renderer_, entry.texture, nullptr, nullptr) == 0;
        SDL_SetRenderTarget(renderer_, screen);
        if (screen != nullptr) {
            SDL_RenderSetScale(renderer_, sx, sy);
        }
        reapplyClip(); // of the draw this copy is for
        if (!made) {
            return nullptr;
        }
        it->version = entry.version;
    }
    return it->texture;
}

void Renderer::markSizesDrawn() {
    // A frame drawn in part still shows the pictures it did not draw again.
    for (const Recorded& r : recorded_) {
        if (!r.texture) {
            continue;
        }
        const auto it = cache_.find(r.texture.get());
        if (it != cache_.end() && it->second) {
            for (Entry::Scaled& s : it->second->scaled) {
                s.drawnInFrame = frame_;
            }
        }
    }
}

void Renderer::drawSliced(const Entry& entry, const Texture& texture, SDL_Texture* t, Rect screen,
                          float degrees, bool plain) {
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

void Renderer::dropUnusedSizes() {
    for (auto& [key, entry] : cache_) {
        if (!entry) {
            continue;
        }
        std::erase_if(entry->scaled, [this](const Entry::Scaled& s) {
            if (s.drawnInFrame == frame_) {
                return false;
            }
            SDL_DestroyTexture(s.texture);
            return true;
        });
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
    ++frame_;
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
    // never meet, whatever the rounding at this scale.
    margin_ = 2 + static_cast<int>(std::ceil(2.0f / std::max(0.125f, std::min(sx, sy))));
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
        const auto it = cache_.find(r.texture.get());
        if (it == cache_.end() || !it->second || it->second->placed.valid() ||
            it->second->owner.lock() != r.texture || it->second->version != r.texture->version() ||
            !it->second->look.opaque) {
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
        dropUnusedSizes();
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
    SDL_Texture* texture = picture ? gpuTexture(picture) : nullptr;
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

void Renderer::dropExpired() {
    std::erase_if(cache_, [](const auto& e) { return !e.second || e.second->owner.expired(); });
}

std::vector<std::shared_ptr<const Texture>> Renderer::picturesDrawnLastFrame() const {
    std::vector<std::shared_ptr<const Texture>> drawn;
    for (const auto& [key, entry] : cache_) {
        if (entry && entry->drawnInFrame == frame_) {
            if (auto texture = entry->owner.lock()) {
                drawn.push_back(std::move(texture));
            }
        }
    }
    return drawn;
}

int Renderer::prepare(const Scene& scene, int most) {
    int done = 0;
    const auto ready = [&](const std::shared_ptr<Texture>& picture) {
        if (done >= most || !picture) {
            return;
        }
        const auto it = cache_.find(picture.get());
        if (it != cache_.end() && it->second && it->second->owner.lock() == picture &&
            (it->second->version == picture->version() ||
             (it->second->placed.valid() &&
              it->second->placed.wait_for(std::chrono::seconds(0)) != std::future_status::ready))) {
            // Uploaded, or still decoding: a frame waiting for it would be the longer for it.
            return;
        }
        if (gpuTexture(picture) != nullptr) {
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
