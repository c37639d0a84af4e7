#pragma once
// Draws a scene with an SDL renderer: the main camera's sprites by sorting order, then the
// canvases, children in order. Screen coordinates are the logical 540x960 (or what the engine
// was given), origin bottom-left; SDL's y runs down, so everything flips here and only here.
//
// A frame's draws are recorded first. A GPU renderer (SDL's GL and GLES renderers, the
// browser's WebGL) then draws them whole to the screen every frame. SDL's software renderer
// (or a GL driver that rasterises on the CPU) works per pixel, so there they are compared with
// the last frame's: where the screen keeps its
// pixels, only the parts that changed are drawn again (FrameDamage.h). A window's back buffer is
// not kept after a present, so a software window draws into a canvas of its own at the output's
// size and copies that to the screen; draws that keep changing (falling confetti) are drawn over
// the copy instead, so the canvas stays as it is while they move. docs/rendering.md names the
// steps.

#include "platform/core/Math.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class Scene;
class Resources;
class UiDrawable;
class FillTextures;
class TextureCache;
struct CachedPicture;
struct SlicePiece;

class Renderer {
public:
    // What the SDL renderer's screen holds after a present.
    enum class Screen {
        Kept,    // the last frame's pixels (a software renderer's surface)
        Swapped, // nothing to count on (a window): a software frame goes through a canvas
    };
    Renderer(SDL_Renderer* renderer, int width, int height, Screen screen = Screen::Kept);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the whole frame (without presenting it).
    void render(const Scene& scene, Resources& resources);
    // Uploads up to `most` pictures of the scene that have not been drawn yet (hidden panels,
    // objects not yet shown), so the frame that first shows one neither decodes nor uploads it.
    // Returns how many it uploaded; call it after a frame, when there is time to spare.
    int prepare(const Scene& scene, int most);
    // Draws the whole frame as render() does into a picture of its own, at the resolution of
    // the output, leaving the screen untouched; null (and a log line) when the renderer cannot.
    std::shared_ptr<Texture> capture(const Scene& scene, Resources& resources);
    // Takes a large picture's decode into a texture of its own, so its decoded pixels are
    // never held beside the texture: the software renderer's textures are plain memory. False
    // (the caller decodes as before) for small pictures and on other renderers.
    bool placeDecode(const std::shared_ptr<Texture>& texture, const DecodeInto& decode);
    // Frees the copies of pictures nothing holds any more (render() does it too).
    void dropExpired();
    // The pictures the last frame drew, each once (what a frame holds in memory to be drawn).
    std::vector<std::shared_ptr<const Texture>> picturesDrawnLastFrame() const;
    // Saves what was last drawn as a PNG; false (and a log line) on failure.
    bool screenshot(const std::string& file) const;
    // What was last drawn, RGBA rows from the top at the output's size; false (and a log line)
    // when it cannot be read.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // The next frame is drawn whole: what the screen or canvas holds is no longer what the last
    // frame left (render targets lost).
    void redrawAll() { wholeNext_ = true; }
    // The device was lost with every texture on it: they are made again from their pictures.
    void deviceReset();

    // Something drawn over everything, such as the advertising banner.
    using Overlay = std::function<void(Renderer&)>;
    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    // Draws a texture into a screen rectangle (origin bottom-left), tinted.
    void drawTexture(const std::shared_ptr<Texture>& texture, Rect screen, Color tint,
                     float degrees = 0.0f);
    void fillRect(Rect screen, Color color);
    int width() const { return width_; }
    // Output pixels per logical unit, as the frame being drawn is scaled (2 on a HiDPI screen
    // or a headless run at --scale 2), in steps of 1/8 so a window being resized does not
    // make every label again at each step.
    float outputScale() const;
    int height() const { return height_; }

private:
    // One draw of the frame, with what it needs to be drawn again.
    struct Recorded {
        DrawLook look;
        std::shared_ptr<Texture> texture; // null: a fill
        bool live = false;                // drawn over the canvas's copy, not into it
    };
    // Records the scene's draws (and the overlay's) without drawing them.
    void record(const Scene& scene, Resources& resources);
    // Leaves out the draws under the last one that covers the whole screen opaquely (a new
    // scene's first frame under the old scene's look): their pictures neither decode nor upload
    // before a frame shows them.
    void dropHidden();
    // Draws the recorded draws that reach `within` (all when empty), clipped to it; those kept
    // out of the canvas only `withLive`.
    void replay(const std::optional<PixelBox>& within, bool withLive = true);
    // Keeps the draws that changed in the last few frames out of the canvas of a frame that
    // goes through one, when they are a small part of it, and finds where they reach.
    void markLive();
    void keepAllInCanvas();
    // Whether this frame is drawn whole: nothing the target holds can be drawn over.
    bool wholeFrame() const;
    // Whether boxes cover so much of the screen that drawing it whole costs less.
    bool mostOfScreen(const std::vector<PixelBox>& boxes) const;
    // What this frame's record changed since the last frame's.
    struct Changes {
        bool whole = false; // all of it
        std::vector<PixelBox> boxes;
    };
    Changes changesSinceLast() const;
    // Draws the changes (or all) into the current target, but the live draws.
    void drawChanges(const Changes& changes);
    // Draws each box again from the background up, clipped to it.
    void drawBoxes(const std::vector<PixelBox>& boxes, bool withLive);
    // Makes the canvas at the output's size, or again at a new one; false when the renderer
    // cannot draw into a texture (the frame is then drawn straight to the screen).
    bool makeCanvas();
    // Draws into the canvas from now on; false when SDL refuses.
    bool targetCanvas();
    void canvasToScreen();
    // A frame drawn by its changes (FrameChanges.cpp).
    void drawByChanges(const Scene& scene, Resources& resources);
    // Fills `area` (output units, top-left origin) with the camera's background, unblended.
    void fillBackground(const SDL_Rect& area);
    // A GPU's frame: the draw list drawn whole to the screen, with no canvas and no damage.
    void drawWhole(const Scene& scene, Resources& resources);
    // Whether the view fills the output (no bars beside it); gives the output's size.
    bool viewCoversOutput(int& outputWidth, int& outputHeight) const;
    // Clears the whole target (a clear ignores the clip) to the camera's background.
    void clearToBackground();
    // Fills the whole output, the bars beside the view included, with the camera's backdrop,
    // scaled to cover it and centred.
    void drawBackdrop(int outputWidth, int outputHeight);
    void applyClip(const std::optional<PixelBox>& clip);
    // Sets SDL's clip again after a change of target, which drops it.
    void reapplyClip();
    void issueTexture(const std::shared_ptr<Texture>& texture, Rect screen, Color tint,
                      float degrees);
    void issueFill(Rect screen, Color color);
    // Keeps the sizes of every picture the frame shows, drawn again or not.
    void markSizesDrawn();
    // Draws a sliced picture as its pieces; `plain`: its own pixels at full alpha.
    void drawSliced(const CachedPicture& entry, const Texture& texture, SDL_Texture* t, Rect screen,
                    float degrees, bool plain);
    // Each piece turned about the whole picture's centre.
    void drawSlicedTurned(const Texture& texture, SDL_Texture* t, Rect screen, float degrees);
    // A middle of equal columns at its height, `perUnit` stored pixels a screen unit: opaque rows
    // unblended, each band stretched where that is exact, else laid side by side at its size.
    void drawSlicedMiddle(const CachedPicture& entry, const Texture& texture, SDL_Texture* t,
                          const SlicePiece& p, int perUnit, bool plain);
    // Copies a picture at its size: its opaque inside unblended, the edges around it blended.
    void copyAroundOpaqueInside(SDL_Texture* t, const SDL_Rect& inner, const SDL_Rect& dst);
    // Whether the screen holds the last frame of `scene` at w x h output pixels, drawn whole or
    // in part, so that a copy of it is the scene's look.
    bool screenHolds(const Scene& scene, int w, int h) const;
    // Makes the look a capture() put off: a copy of the screen, if it still holds that frame.
    void makePendingLook();
    // The pixels of a texture this renderer drew into, as RGBA; none when they cannot be read.
    std::vector<std::uint8_t> readBack(SDL_Texture* texture, int width, int height);
    // The screen rectangle (origin bottom-left) as SDL's whole-pixel one (origin top-left).
    SDL_Rect pixelRect(Rect screen) const;
    void drawSprites(const Scene& scene);
    void drawUi(const Scene& scene, Resources& resources);
    void setClip(const std::optional<Rect>& clip);

    SDL_Renderer* renderer_;
    int width_;
    int height_;
    // SDL's software renderer: frames drawn by their changes, tints worked into the pixels and
    // steady sizes copied at size rather than modulated or scaled in every copy.
    bool softwareRenderer_;
    // A GPU: each frame drawn whole, with no canvas and no damage.
    bool drawsWhole_;
    std::unique_ptr<TextureCache> cache_;
    std::vector<UiDrawable*> drawables_; // one object's, kept between objects
    Overlay overlay_;
    std::unique_ptr<FillTextures> fills_;
    // What a picture drawn here holds to read itself back: it may outlive the renderer.
    std::shared_ptr<Renderer*> self_ = std::make_shared<Renderer*>(this);

    Screen screen_;
    std::vector<Recorded> recorded_;
    std::vector<DrawLook> lastLooks_;     // what the screen or canvas holds
    std::vector<DrawLook> lastFrame_;     // what the last frame drew, live draws included
    std::vector<std::uint16_t> stillFor_; // frames each of them has looked the same
    std::vector<PixelBox> liveBoxes_;     // where this frame's live draws reach
    Color lastBackground_;
    Color background_;
    // The camera's backdrop for the bars beside the view, and where it is loaded from.
    std::function<std::shared_ptr<Texture>()> backdrop_;
    Resources* resources_ = nullptr;
    bool recording_ = false;
    bool wholeNext_ = true;
    // The scene the screen shows the last frame of.
    const Scene* lastScene_ = nullptr;
    std::string lastSceneName_;
    // A scene's look to be copied from the screen before the next frame draws over it.
    struct PendingLook {
        std::weak_ptr<Texture> picture;
        std::shared_ptr<SDL_Texture*> made; // the copy, once made
        std::uint64_t frame = 0;            // the frame the screen held when it was asked for
    };
    std::optional<PendingLook> pendingLook_;
    std::optional<PixelBox> clip_;        // of the draws being recorded
    std::optional<PixelBox> appliedClip_; // SDL's clip now
    int margin_ = 1;                      // pixels around a draw's rectangle it may reach
    struct CanvasDeleter {
        void operator()(SDL_Texture* t) const;
    };
    std::unique_ptr<SDL_Texture, CanvasDeleter> canvas_;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    float canvasScaleX_ = 0.0f;
    float canvasScaleY_ = 0.0f;
    float drawnScaleX_ = 0.0f; // the scale lastLooks_ were drawn at
    float drawnScaleY_ = 0.0f;
};

} // namespace engine
