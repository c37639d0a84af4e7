#include "platform/render/TextureCache.h"

#include "platform/core/Log.h"
#include "platform/render/SurfacePixels.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <chrono>

namespace engine {
namespace {

// Pixels of conversion buffer: uploads and worked-in tints go through it in bands this large.
constexpr std::size_t KEEP_UPLOAD_BUFFER = 128 * 128;
// A tint as RGBA bytes, red in the high byte.
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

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

unsigned byteOf(std::uint32_t rgba, int shift) {
    return (rgba >> shift) & 0xFFu;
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

} // namespace

CachedPicture::~CachedPicture() {
    if (placed.decoded.valid()) {
        placed.decoded.wait();
    }
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    if (tinted.texture != nullptr) {
        SDL_DestroyTexture(tinted.texture);
    }
    for (const AtSize& s : sizes) {
        SDL_DestroyTexture(s.texture);
    }
}

TextureCache::TextureCache(SDL_Renderer* renderer, bool softwareRenderer,
                           std::function<void()> restoreClip)
    : renderer_(renderer), softwareRenderer_(softwareRenderer),
      restoreClip_(std::move(restoreClip)) {}

TextureCache::~TextureCache() {
    pictures_.clear();
}

CachedPicture* TextureCache::upToDate(const std::shared_ptr<Texture>& texture) {
    auto& slot = pictures_[texture.get()];
    if (!slot || slot->owner.lock() != texture) {
        slot = std::make_unique<CachedPicture>();
        slot->owner = texture;
        slot->texture = SDL_CreateTexture(renderer_, TARGET_FORMAT, SDL_TEXTUREACCESS_STATIC,
                                          texture->width(), texture->height());
        if (slot->texture == nullptr) {
            Log::error(std::string("Cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
    }
    if (slot->placed.decoded.valid()) {
        finishPlaced(*slot, *texture);
    }
    if (slot->version != texture->version() && slot->texture != nullptr) {
        upload(*slot, *texture);
        // What is drawn now is the uploaded copy; a picture from a file can be decoded again.
        texture->releasePixels();
    }
    return slot->texture != nullptr ? slot.get() : nullptr;
}

const CachedPicture* TextureCache::current(const std::shared_ptr<Texture>& texture) const {
    const auto it = pictures_.find(texture.get());
    if (it == pictures_.end() || !it->second || it->second->placed.decoded.valid() ||
        it->second->owner.lock() != texture || it->second->version != texture->version()) {
        return nullptr;
    }
    return it->second.get();
}

bool TextureCache::worthPreparing(const std::shared_ptr<Texture>& texture) const {
    const auto it = pictures_.find(texture.get());
    if (it == pictures_.end() || !it->second || it->second->owner.lock() != texture) {
        return true;
    }
    const CachedPicture& p = *it->second;
    const bool decoding =
        p.placed.decoded.valid() &&
        p.placed.decoded.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    // Uploaded, or still decoding: a frame waiting for it would be the longer for it.
    return p.version != texture->version() && !decoding;
}

void TextureCache::keepDrawn(const std::shared_ptr<Texture>& picture, SDL_Texture* drawn,
                             bool opaque) {
    auto entry = std::make_unique<CachedPicture>();
    entry->owner = picture;
    entry->texture = drawn;
    entry->version = picture->version();
    entry->look.opaque = opaque;
    entry->drawnHere = true;
    pictures_[picture.get()] = std::move(entry);
}

bool TextureCache::placeDecode(const std::shared_ptr<Texture>& texture, const DecodeInto& decode) {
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
    auto entry = std::make_unique<CachedPicture>();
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
    CachedPicture::Placed& placed = entry->placed;
    placed.rows = static_cast<std::uint8_t*>(rows);
    placed.version = texture->version();
    // The pixels are looked at where they were decoded, off the frame's thread.
    placed.look = std::make_shared<PixelLook>();
    const int w = texture->width();
    const int h = texture->height();
    placed.decoded =
        decode(placed.rows, pitch,
               [look = placed.look, rows = placed.rows, w, h, slices = texture->slices()] {
                   *look = lookAtPixels(
                       {rows, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4}, w, h,
                       slices, {0, 0, w, h}, false, true);
               });
    pictures_[texture.get()] = std::move(entry);
    return true;
}

void TextureCache::finishPlaced(CachedPicture& slot, const Texture& texture) {
    CachedPicture::Placed& placed = slot.placed;
    std::string why;
    try {
        why = placed.decoded.get();
    } catch (const std::exception& e) { // the decoders went before the job ran
        why = "Missing or unreadable picture '" + texture.name + "': " + e.what();
    }
    const std::span<std::uint8_t> pixels(placed.rows,
                                         static_cast<std::size_t>(texture.width()) *
                                             static_cast<std::size_t>(texture.height()) * 4);
    if (!why.empty()) {
        // Read clear, as a picture that cannot be decoded does; whatever the decoder left goes.
        Log::error(why);
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
        *placed.look = lookAtPixels(pixels, texture.width(), texture.height(), texture.slices(),
                                    {0, 0, texture.width(), texture.height()}, false, true);
    }
    SDL_UnlockTexture(slot.texture);
    placed.rows = nullptr;
    slot.look = *placed.look;
    placed.look.reset();
    slot.version = placed.version;
}

void TextureCache::upload(CachedPicture& slot, const Texture& texture) {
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
    std::vector<std::uint32_t>& converted = buffer(
        static_cast<std::size_t>(r.width) * static_cast<std::size_t>(std::min(band, r.height)));
    for (int y = 0; y < r.height; y += band) {
        const int rows = std::min(band, r.height - y);
        const SDL_Rect area{r.x, r.y + y, r.width, rows};
        const std::size_t from =
            first + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        if (!toTargetFormat(rgba.data() + from, pitch, r.width, rows, converted.data()) ||
            SDL_UpdateTexture(slot.texture, &area, converted.data(), r.width * 4) != 0) {
            Log::error(std::string("Cannot upload a texture: ") + SDL_GetError());
            return;
        }
    }
    lookAt(slot, texture, rgba, r);
    slot.version = texture.version();
}

void TextureCache::lookAt(CachedPicture& slot, const Texture& texture,
                          std::span<const std::uint8_t> rgba, const Texture::Region& r) {
    const bool whole = r.width == texture.width() && r.height == texture.height();
    PixelLook look = lookAtPixels(rgba, texture.width(), texture.height(), texture.slices(), r,
                                  slot.look.opaque, false);
    // A partial write does not look at a sliced middle again.
    if (!(texture.slices() && whole)) {
        look.middle = slot.look.middle;
    }
    slot.look = look;
}

SDL_Texture* TextureCache::tinted(CachedPicture& entry, const Texture& texture, std::uint32_t tint,
                                  bool turned) {
    // An opaque picture's copy has no alpha channel: its alpha is the copy's one alpha, which
    // SDL blends fast, so a fading picture (a scene's last look) is worked in once, not per
    // frame. Turned, it keeps its alpha channel for the corners.
    const bool alphaOfItsOwn = entry.look.opaque && !turned;
    const std::uint32_t worked = alphaOfItsOwn ? (tint | 0xFFu) : tint;
    if (!softwareRenderer_ || (worked == WHITE && !(alphaOfItsOwn && tint != WHITE))) {
        return nullptr;
    }
    CachedPicture::Tinted& t = entry.tinted;
    const std::uint32_t format =
        alphaOfItsOwn ? static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGB888) : TARGET_FORMAT;
    if (t.texture != nullptr && t.with == worked && t.version == entry.version &&
        t.format == format) {
        return t.texture;
    }
    // Only while the CPU copy is at hand (labels, painted pictures): decoding a picture again
    // would cost more than the modulated copy. Working a new tint in and sending it costs less
    // than one modulated copy, so a fading label gains too.
    if (!texture.holdsPixels()) {
        return nullptr;
    }
    if (t.texture != nullptr && t.format != format) {
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (t.texture == nullptr) {
        t.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                      texture.height());
        if (t.texture == nullptr) {
            return nullptr;
        }
        t.format = format;
    }
    // In bands of rows, so a whole screen's picture needs no second whole-screen buffer.
    const int w = texture.width();
    const int band = std::max(1, static_cast<int>(KEEP_UPLOAD_BUFFER) / w);
    const auto& rgba = texture.pixels();
    for (int y = 0; y < texture.height(); y += band) {
        const int rows = std::min(band, texture.height() - y);
        const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        tintPixels(rgba.data() + from, static_cast<std::size_t>(rows) * static_cast<std::size_t>(w),
                   worked, buffer_);
        const SDL_Rect area{0, y, w, rows};
        if (SDL_UpdateTexture(t.texture, &area, buffer_.data(), w * 4) != 0) {
            return nullptr;
        }
    }
    t.with = worked;
    t.version = entry.version;
    return t.texture;
}

SDL_Texture* TextureCache::atSize(CachedPicture& entry, int width, int height) {
    if (!softwareRenderer_ || width <= 0 || height <= 0 || width * height < SMALL_FILL) {
        return nullptr;
    }
    auto it =
        std::find_if(entry.sizes.begin(), entry.sizes.end(), [&](const CachedPicture::AtSize& s) {
            return s.width == width && s.height == height;
        });
    if (it == entry.sizes.end()) {
        // Made at once: an unblended scaled copy and an unscaled blended one cost less than one
        // scaled blended copy, so even a panel growing frame by frame gains.
        SDL_Texture* made =
            SDL_CreateTexture(renderer_, TARGET_FORMAT, SDL_TEXTUREACCESS_TARGET, width, height);
        if (made == nullptr) {
            return nullptr;
        }
        entry.sizes.push_back({width, height, made, 0, frame_});
        it = std::prev(entry.sizes.end());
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
        restoreClip_(); // of the draw this copy is for
        if (!made) {
            return nullptr;
        }
        it->version = entry.version;
    }
    return it->texture;
}

void TextureCache::keepSizesOf(const Texture* texture) {
    const auto it = pictures_.find(texture);
    if (it != pictures_.end() && it->second) {
        for (CachedPicture::AtSize& s : it->second->sizes) {
            s.drawnInFrame = frame_;
        }
    }
}

void TextureCache::dropUnusedSizes() {
    for (auto& [key, entry] : pictures_) {
        if (!entry) {
            continue;
        }
        std::erase_if(entry->sizes, [this](const CachedPicture::AtSize& s) {
            if (s.drawnInFrame == frame_) {
                return false;
            }
            SDL_DestroyTexture(s.texture);
            return true;
        });
    }
}

void TextureCache::dropExpired() {
    std::erase_if(pictures_, [](const auto& e) { return !e.second || e.second->owner.expired(); });
}

void TextureCache::deviceReset() {
    // A picture drawn here reads itself back from its texture, which has no other source: it
    // stays, whatever the reset left in it.
    std::erase_if(pictures_, [](const auto& e) { return !e.second || !e.second->drawnHere; });
}

std::vector<std::shared_ptr<const Texture>> TextureCache::drawnThisFrame() const {
    std::vector<std::shared_ptr<const Texture>> drawn;
    for (const auto& [key, entry] : pictures_) {
        if (entry && entry->drawnInFrame == frame_) {
            if (auto texture = entry->owner.lock()) {
                drawn.push_back(std::move(texture));
            }
        }
    }
    return drawn;
}

std::vector<std::uint32_t>& TextureCache::buffer(std::size_t pixels) {
    buffer_.resize(pixels);
    return buffer_;
}

} // namespace engine
