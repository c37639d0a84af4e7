#pragma once
// The renderer's copies of the pictures it draws, kept in step with their pixels, and the extra
// copies that make a copy fast on SDL's software renderer: tints worked into the pixels, copies
// at the size a picture is drawn at, and large decodes written straight into a locked texture.
// A GPU modulates and scales for free, so there only the plain copies are made.

#include "platform/render/PixelLook.h"
#include "platform/render/Texture.h"

#include <SDL_pixels.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The format of every texture the renderer makes: SDL's fast blitters serve ARGB8888 to ARGB8888.
inline constexpr std::uint32_t TARGET_FORMAT = SDL_PIXELFORMAT_ARGB8888;
// Pictures or fills smaller than this many pixels cost SDL less drawn as they are.
inline constexpr int SMALL_FILL = 64 * 64;

// One picture's copies.
struct CachedPicture {
    std::weak_ptr<Texture> owner;
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;      // of the owner's pixels the texture holds
    bool drawnHere = false;         // a frame drawn into this texture (a scene's last look)
    std::uint64_t drawnInFrame = 0; // the last frame that drew it
    // What its pixels allow: copied unblended (opaque, or inside its blended edges), drawn as
    // a fill (one colour), a sliced middle repeated at its size.
    PixelLook look;

    // The picture with a tint worked into its pixels, so the copy needs no modulation.
    struct Tinted {
        SDL_Texture* texture = nullptr;
        std::uint32_t with = 0; // RGBA bytes
        std::uint64_t version = 0;
        std::uint32_t format = 0;
    };
    Tinted tinted;

    // A copy at a size the picture is drawn at (a panel, a button stretched to its box), kept
    // while drawn every frame: SDL's scaled blended copy is its slowest, an unscaled one fast.
    struct AtSize {
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t drawnInFrame = 0;
    };
    std::vector<AtSize> sizes;

    // A decode writing into the locked texture: its memory is the decoder's until it is done.
    struct Placed {
        std::future<std::string> decoded; // the error, or empty
        std::shared_ptr<PixelLook> look;  // written by the decoder once the rows are
        std::uint8_t* rows = nullptr;
        std::uint64_t version = 0;
    };
    Placed placed;

    CachedPicture() = default;
    CachedPicture(const CachedPicture&) = delete;
    CachedPicture& operator=(const CachedPicture&) = delete;
    ~CachedPicture();
};

class TextureCache {
public:
    // `restoreClip` sets the renderer's clip again after the cache drew into a texture of its own.
    TextureCache(SDL_Renderer* renderer, bool softwareRenderer, std::function<void()> restoreClip);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Counts frames: what is drawn in one is kept, what is not let go at its end.
    void newFrame() { ++frame_; }
    std::uint64_t frame() const { return frame_; }

    // The picture's copy, made or brought up to date (its pixels then dropped, as what is drawn
    // is the copy); null when SDL cannot make one.
    CachedPicture* upToDate(const std::shared_ptr<Texture>& texture);
    // Its copy if it holds the picture's pixels now, else null: nothing is made or sent.
    const CachedPicture* current(const std::shared_ptr<Texture>& texture) const;
    // Whether a frame showing it first would wait: not sent yet, and not still decoding.
    bool worthPreparing(const std::shared_ptr<Texture>& texture) const;

    // Takes a large picture's decode into a locked texture of its own (software renderer only).
    bool placeDecode(const std::shared_ptr<Texture>& texture, const DecodeInto& decode);
    // Takes `drawn` as the copy of `picture`, a picture drawn here rather than uploaded.
    void keepDrawn(const std::shared_ptr<Texture>& picture, SDL_Texture* drawn, bool opaque);

    // The picture with `tint` (RGBA bytes) worked in, or null: copy it modulated.
    SDL_Texture* tinted(CachedPicture& entry, const Texture& texture, std::uint32_t tint,
                        bool turned);
    // The picture at `width` x `height` output pixels, or null: copy it scaled.
    SDL_Texture* atSize(CachedPicture& entry, int width, int height);
    // Keeps the sizes `texture` is copied at, drawn again this frame or not.
    void keepSizesOf(const Texture* texture);
    // Lets go the sizes not drawn this frame.
    void dropUnusedSizes();

    // Frees the copies of pictures nothing holds any more.
    void dropExpired();
    // The device lost every texture: only pictures drawn here stay (they have no other source).
    void deviceReset();
    // The pictures the current frame drew, each once.
    std::vector<std::shared_ptr<const Texture>> drawnThisFrame() const;
    // A conversion buffer of at least `pixels` words, kept between uses.
    std::vector<std::uint32_t>& buffer(std::size_t pixels);

private:
    void upload(CachedPicture& slot, const Texture& texture);
    // Waits for a placed decode and takes its pixels as the texture's.
    void finishPlaced(CachedPicture& slot, const Texture& texture);
    // Looks at RGBA pixels just sent for rectangle `r` (PixelLook.h).
    void lookAt(CachedPicture& slot, const Texture& texture, std::span<const std::uint8_t> rgba,
                const Texture::Region& r);

    SDL_Renderer* renderer_;
    bool softwareRenderer_;
    std::function<void()> restoreClip_;
    std::uint64_t frame_ = 0;
    std::unordered_map<const Texture*, std::unique_ptr<CachedPicture>> pictures_;
    std::vector<std::uint32_t> buffer_; // uploads and worked-in tints go through it in bands
};

} // namespace engine
