/*
 * Turns the frame's strokes into erased pixels on a cell's cover and keeps the share that is gone.
 * The creator's pictures and id must be in place before start(), which makes the cell's own
 * texture `tex` and a mask of the same size; until then a restored state waits in
 * `pendingRestore`. In update() a running fade takes the place of scratching, and otherwise
 * strokes are stamped along their path. Texture and mask must change together: the mask supplies
 * the percentage and the saved state, while the texture is what the player sees.
 */
#include "ticket/Amount.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventSystem.h"
#include "ticket/ScratchBrush.h"
#include "ticket/ScratchFlakes.h"

#include <algorithm>

#include <stdexcept>

namespace {

// Throws with the child's name, so that set-up stops at a badly built template. stepFade() looks
// its display up itself, because there a missing one is tolerated.
engine::SpriteRenderer& display(engine::SceneObject& object) {
    auto* renderer = object.getComponent<engine::SpriteRenderer>();
    if (renderer == nullptr) {
        throw std::runtime_error("cell child \"" + object.name() + "\" has no SpriteRenderer");
    }
    return *renderer;
}

} // namespace

Amount::Amount() {
    // The names "Cover" and "NumberPic" in a scene file fill the path strings, not the sprite
    // members of the same name; awake() turns the paths into sprites.
    bindField("Cover", &coverResource);
    bindField("NumberPic", &numberResource);
    bindField("id", &id);
}

void Amount::awake() {
    engine::Resources& resources = engine().resources();
    // An empty path leaves the sprite member as it is.
    if (!coverResource.empty()) {
        Cover = resources.sprite(coverResource);
    }
    if (!numberResource.empty()) {
        NumberPic = resources.sprite(numberResource);
    }
}

// Searches by the current name, so "Cover" can be found this way only until start() renames that
// child.
engine::SceneObject& Amount::child(const char* childName) const {
    engine::SceneObject* found = gameObject().findChild(childName);
    if (found == nullptr) {
        throw std::runtime_error(std::string("cell has no child \"") + childName + "\"");
    }
    return *found;
}

void Amount::start() {
    audio = gameObject().getComponentRef<engine::AudioSource>();
    if (audio) {
        audio->Stop();
    }

    engine::SceneObject& below = child("Below");
    numberGO = below.ref();
    display(below).sprite = NumberPic;

    engine::SceneObject& coverObject = child("Cover");
    coverGO = coverObject.ref();
    name = "Cover" + std::to_string(id);
    // With id 3 the cover becomes "Cover3". Hits are matched against this name, so it must be set
    // before the first stroke is handled.
    coverObject.setName(name);

    coverCollider = coverObject.getComponentRef<engine::BoxCollider2D>();
    engine::SpriteRenderer& coverDisplay = display(coverObject);
    coverDisplay.sprite = Cover;
    if (coverDisplay.sprite && coverDisplay.sprite->texture) {
        // The loaded picture is shared by every cell that uses it: paint on a copy.
        tex = coverDisplay.sprite->texture->clone();
        // Only the display's sprite gets the copy. The Cover member keeps the shared texture,
        // which the state methods use for its size alone.
        coverDisplay.sprite->texture = tex;
        textureTotalPixels = coverPixelCount(tex->width(), tex->height());
        mask = CoverMask(tex->width(), tex->height());
        if (pendingRestore.uncoveredCount() > 0) {
            // The sizes can differ when Cover was replaced between the restore and set-up. A mask
            // of another size would mark the wrong pixels.
            if (pendingRestore.width() == tex->width() &&
                pendingRestore.height() == tex->height()) {
                mask = pendingRestore;
                clearUncoveredPixels();
                tex->apply();
            } else {
                engine::Log::error("cell " + std::to_string(id) +
                                   ": the saved scratches do not fit its cover; it starts fresh");
            }
        }
    }
    // From here on `mask` is the only record. The percentage is refreshed at once, so a restored
    // cell reads correctly before its first update.
    pendingRestore = CoverMask();
    updatePercentage();
}

void Amount::update() {
    if (!tex) {
        engine::Log::info("Texture is empty");
    } else {
        bool painted = false;
        flakesThisFrame = 0;
        const std::vector<engine::Stroke>& strokes = input().strokes();
        const bool fire2 = input().getButton("Fire2");
        // Strokes are dropped during a fade, so the mask and the percentage hold still. "Fire2" is
        // still handled further down.
        if (coverFading()) {
            stepFade();
        } else if (!strokes.empty() || fire2) {
            const engine::Camera& camera = mainCamera();
            std::optional<std::vector<engine::BoxCollider2D*>> colliders; // gathered once, if hit
            for (const engine::Stroke& stroke : strokes) {
                // The call stands before the `||` on purpose: the other way round, one stroke that
                // painted would make the rest of the frame's strokes be skipped.
                painted = scratchAlong(camera, stroke, colliders) || painted;
            }
        }
        if (painted) {
            tex->apply();
            // Started only when silent, or a long scratch would restart the sound on every frame.
            if (audio && !audio->isPlaying()) {
                audio->Play();
            }
        }
        if (fire2) {
            const engine::Vec2 point =
                mainCamera().screenToWorldPoint(input().mousePosition()).xy();
            const engine::RaycastHit2D hit = engine::Physics2D::raycast(scene(), point);
            if (hit && hit.collider->gameObject().name() == name) {
                uncoverNumber();
            }
        }
    }
    updatePercentage();
}

bool Amount::scratchAlong(const engine::Camera& camera, const engine::Stroke& stroke,
                          std::optional<std::vector<engine::BoxCollider2D*>>& colliders) {
    const engine::BoxCollider2D* box = coverCollider.get();
    // This is also what ends scratching after uncoverNumber(), which deactivates the cover.
    if (box == nullptr || !box->enabled || !box->gameObject().activeInHierarchy()) {
        return false;
    }
    // The cell's own cover first: most strokes miss most cells, and the UI test costs more.
    const engine::Vec2 from = camera.screenToWorldPoint(stroke.from).xy();
    const engine::Vec2 to = camera.screenToWorldPoint(stroke.to).xy();
    bool painted = false;
    const std::vector<StrokeStamp> stamps =
        strokeStamps(from, to, box->bounds(), tex->width(), tex->height());
    if (stamps.empty()) {
        return false;
    }
    if (!colliders) {
        colliders = scene().findComponents<engine::BoxCollider2D>();
    }
    for (const StrokeStamp& stamp : stamps) {
        const engine::RaycastHit2D hit = engine::Physics2D::raycast(*colliders, stamp.world);
        if (!hit || hit.collider->gameObject().name() != name) {
            continue; // something else lies on top here
        }
        // The collider test works in world units, the UI test in screen units. A stroke from (100,
        // 200) to (300, 200) with `along` 0.25 gives (150, 200).
        const engine::Vec2 screen = stroke.from + (stroke.to - stroke.from) * stamp.along;
        if (IsPointerOverUIObject(screen)) {
            continue;
        }
        const engine::Rect bounds = hit.collider->bounds();
        const engine::Vec2 uv =
            textureCoordinates(stamp.world, bounds, tex->width(), tex->height());
        // Colour and count are both read before paint(), which erases the one and raises the
        // other. The difference in the count leaves out pixels an earlier stamp had already
        // cleared.
        const engine::Color under = coverColourUnder(uv);
        const int before = mask.uncoveredCount();
        paint(*tex, uv, {BRUSH_SIZE, BRUSH_SIZE}, engine::Color::clear());
        painted = true;
        if (under.a > 0.0f) {
            throwFlakes(stamp.world, under, mask.uncoveredCount() - before);
        }
    }
    return painted;
}

engine::Color Amount::coverColourUnder(engine::Vec2 uv) const {
    // Along a stroke the square's middle is already gone; its leading corners are not.
    constexpr float REACH = BRUSH_SIZE * 0.5f - 1.0f;
    const engine::Vec2 probes[] = {
        {0, 0}, {REACH, REACH}, {REACH, -REACH}, {-REACH, REACH}, {-REACH, -REACH}};
    for (const engine::Vec2 d : probes) {
        const int x = static_cast<int>(uv.x + d.x);
        const int y = static_cast<int>(uv.y + d.y);
        if (!mask.isUncovered(x, y)) {
            const engine::Color c = tex->getPixel(x, y);
            if (c.a > 0.0f) {
                return c;
            }
        }
    }
    return engine::Color::clear();
}

void Amount::throwFlakes(engine::Vec2 world, engine::Color colour, int freshPixels) {
    // A stamp that clears a good bit of new cover throws one; a frame at most a few a cell.
    constexpr int PIXELS_PER_FLAKE = 90;
    constexpr int MOST_A_FRAME = 3;
    // 200 fresh pixels allow 200 / 90 = 2 flakes, but if two were thrown earlier in the frame only
    // one is left. Fewer than 90 pixels give none, and the remainder cannot drop below zero.
    const int count = std::min(freshPixels / PIXELS_PER_FLAKE, MOST_A_FRAME - flakesThisFrame);
    if (count > 0) {
        if (!flakes) {
            ScratchFlakes& found = ScratchFlakes::of(scene());
            flakes = {found.gameObject().ref(), &found};
        }
        flakes->emit(world, colour, count);
        flakesThisFrame += count;
    }
}

void Amount::fadeOutCover(float seconds) {
    engine::SceneObject* cover = coverGO.get();
    // A second call during a fade must not start it over. Before set-up `coverGO` is empty, so the
    // call does nothing.
    if (cover == nullptr || !cover->activeSelf() || coverFading()) {
        return;
    }
    // Written as a negation so that a NaN also uncovers at once, instead of leaving a fade that
    // cannot end.
    if (!(seconds > 0.0f)) {
        uncoverNumber();
        return;
    }
    fadeSeconds = seconds;
    fadeLeft = seconds;
}

void Amount::stepFade() {
    fadeLeft -= time().deltaTime;
    engine::SceneObject* cover = coverGO.get();
    if (cover == nullptr) {
        fadeLeft = 0.0f;
        return;
    }
    auto* display = cover->getComponent<engine::SpriteRenderer>();
    if (fadeLeft <= 0.0f) {
        // Set to exactly zero, as the last step usually overshoots, and coverFading() has to turn
        // false.
        fadeLeft = 0.0f;
        uncoverNumber();
        return;
    }
    if (display != nullptr) {
        // Falls evenly with the time left: 0.15 of 0.6 seconds gives an alpha of 0.25.
        display->color.a = fadeLeft / fadeSeconds;
    }
}

void Amount::updatePercentage() {
    // For 8000 cover pixels with 5999 gone the share is 74.98, stored as 74.
    percentageAppeared =
        static_cast<float>(percentageOf(mask.uncoveredCount(), textureTotalPixels));
}

// Takes the first source there is: the live mask, the state waiting for set-up, or a blank mask of
// the cover's size. Without a cover picture the result is empty.
std::vector<std::uint8_t> Amount::uncoveredState() const {
    if (tex) {
        return mask.bytes();
    }
    if (pendingRestore.width() > 0) {
        return pendingRestore.bytes();
    }
    if (Cover && Cover->texture) {
        return CoverMask(Cover->texture->width(), Cover->texture->height()).bytes();
    }
    return {};
}

void Amount::restoreUncoveredState(std::span<const std::uint8_t> state) {
    if (tex) {
        CoverMask restored = mask;
        restored.merge(state); // throws before anything changed
        mask = std::move(restored);
        clearUncoveredPixels();
        tex->apply();
        updatePercentage();
        return;
    }
    if (!Cover || !Cover->texture) {
        throw std::invalid_argument("uncovered state for a cell without a cover picture");
    }
    // Starts from what is already waiting, so several restores before set-up add up. The merge
    // works on a copy, and a state that does not fit leaves the waiting one as it was.
    CoverMask restored = pendingRestore.width() > 0
                             ? pendingRestore
                             : CoverMask(Cover->texture->width(), Cover->texture->height());
    restored.merge(state);
    pendingRestore = std::move(restored);
}

void Amount::clearUncoveredPixels() {
    const engine::Color clear = engine::Color::clear();
    for (int y = 0; y < mask.height(); ++y) {
        int x = 0;
        while (x < mask.width()) {
            if (!mask.isUncovered(x, y)) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < mask.width() && mask.isUncovered(x, y)) {
                ++x;
            }
            // Both ends are included, hence x - 1: with columns 1 to 3 uncovered the scan stops at
            // x = 4 and fills 1 to 3. The upload is left to the caller.
            tex->fillRect(first, y, x - 1, y, clear);
        }
    }
}

void Amount::uncoverNumber() {
    // Set even when no cover is found. Mask and texture are not touched, so the percentage still
    // tells what was scratched.
    numberUncovered_ = true;
    // Before set-up the cover still has its template name.
    engine::SceneObject* cover = coverGO ? coverGO.get() : gameObject().findChild("Cover");
    if (cover != nullptr) {
        cover->setActive(false);
    }
}

void Amount::paint(engine::Texture& texture, engine::Vec2 pos, engine::Vec2 size,
                   engine::Color col) {
    // Hands over texture and mask in one call, so that neither can be changed by a stamp without
    // the other.
    paintSquare(texture, mask, pos, size, col);
}

bool Amount::IsPointerOverUIObject(engine::Vec2 screenPoint) {
    if (!events) {
        auto* found = scene().findComponent<engine::EventSystem>();
        if (found == nullptr) {
            throw std::runtime_error("no UI event system to test the pointer against");
        }
        events = {found->gameObject().ref(), found};
    }
    return events->isPointOverUi(screenPoint);
}

// Called only in frames with a stroke or "Fire2", so a scene without a main camera throws at the
// first of these and not during set-up.
const engine::Camera& Amount::mainCamera() {
    // Looked up again only when the one found before is gone or inactive.
    if (!camera || !camera->gameObject().activeInHierarchy()) {
        engine::Camera* found = engine::Camera::main(scene());
        if (found == nullptr) {
            throw std::runtime_error("no main camera to scratch with");
        }
        camera = {found->gameObject().ref(), found};
    }
    return *camera;
}
