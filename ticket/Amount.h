#pragma once
// One scratchable cell of a ticket: a number picture (child "Below") under a cover (child
// "Cover") that the player's finger erases with a 30 x 30 brush. The cell keeps a whole-number
// percentage of how much of its cover is gone (each pixel counted once); the ticket controller
// reads it every frame and uncovers winning cells at once.
//
// Its creator instantiates "Prefabs/AmountP" and sets Cover, NumberPic and id in the same frame,
// before the cell's first frame; the cell reads them once, in start(). Later changes to them
// change nothing on screen. The cell paints a copy of the cover texture of its own, so neither
// the shared picture nor another cell nor a later ticket sees its scratches.

#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/EventSystem.h"
#include "ticket/CoverMask.h"
#include "ticket/ScratchFlakes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Amount : public engine::Script {
public:
    Amount();
    SCENE_TYPE_NAME(Amount)

    // Takes the pictures a template or scene file names by resource path ("Cover", "NumberPic").
    void awake() override;
    // Set-up: stops the sound, shows NumberPic on "Below" and Cover on "Cover", renames the cover
    // "Cover" + id and takes its own copy of the cover texture. Throws when "Below" or "Cover" (or
    // their sprite displays) are missing.
    void start() override;
    // Every stroke of the frame (the mouse with "Fire1" held, each finger) is brushed along the
    // part of its path that crosses this cell's cover, where the cover is on top and no UI lies
    // over it; then one texture upload and the scratch sound. "Fire2" on the cover uncovers the
    // cell. Then the percentage. Throws without a main camera, and without a UI event system
    // when a stroke crosses the cover.
    void update() override;

    // The cover picture (the `cover` of the cell). The creator sets it; unset means no cover
    // texture: the cell logs "Texture is empty" every frame and paints nothing.
    std::optional<engine::Sprite> Cover;
    // The picture under the cover (the `number` of the cell).
    std::optional<engine::Sprite> NumberPic;
    // The cell's number in its ticket: 1 to 6, or 999 / 9 for a bonus cell that won / lost. Its
    // cover is named "Cover" + id, and only a hit on a cover of that name scratches the cell.
    int id = 0;
    // Scratched percentage: trunc(100 * uncovered cover pixels / cover pixels), recomputed every
    // frame, 0 for a cover without pixels; 100 once every pixel is gone. Only the cell writes it.
    float percentageAppeared = 0.0f;

    // Deactivates the cover so that the number shows in full. Scratching and counting stop; the
    // percentage keeps its value.
    void uncoverNumber();
    // The settled ticket shows itself: the cover, if it still stands, fades out over `seconds`
    // of game time and is then uncovered. Scratching stops; the percentage keeps its value.
    void fadeOutCover(float seconds = COVER_FADE_SECONDS);
    static constexpr float COVER_FADE_SECONDS = 0.6f;
    bool coverFading() const { return fadeLeft > 0.0f; }
    // Whether uncoverNumber() has run ("Fire2", a winning cell, a restored ticket).
    bool numberUncovered() const { return numberUncovered_; }

    // Which cover pixels are gone, packed as CoverMask describes (rows from the top, one bit a
    // pixel, 1 = uncovered) for a cover of the Cover picture's width x height. Before set-up:
    // what a restore handed in so far, or nothing uncovered.
    std::vector<std::uint8_t> uncoveredState() const;
    // Uncovers exactly the pixels a saved state marks (on top of what is already gone), uploads
    // the cover and recomputes the percentage. Before set-up the state is kept and applied then.
    // Throws std::invalid_argument, changing nothing, when the state does not fit the cover.
    void restoreUncoveredState(std::span<const std::uint8_t> state);

private:
    // One brush call: clears the square and counts the pixels it uncovered for the first time.
    void paint(engine::Texture& texture, engine::Vec2 pos, engine::Vec2 size, engine::Color col);
    // Clears in `tex` every pixel the mask holds as uncovered, in runs along the rows.
    void clearUncoveredPixels();
    void updatePercentage();
    void stepFade();
    // A colour of the cover still standing under a stamp at `uv`, or clear.
    engine::Color coverColourUnder(engine::Vec2 uv) const;
    // A flake or so of the cover's colour where a stamp that cleared `freshPixels` landed.
    void throwFlakes(engine::Vec2 world, engine::Color colour, int freshPixels);
    // Brushes the stroke's path over the cover; true when it painted. The scene's colliders are
    // gathered into `colliders` the first time a stroke of the frame reaches this cover.
    bool scratchAlong(const engine::Camera& camera, const engine::Stroke& stroke,
                      std::optional<std::vector<engine::BoxCollider2D*>>& colliders);
    bool IsPointerOverUIObject(engine::Vec2 screenPoint);
    // The scene's main camera; throws when there is none.
    const engine::Camera& mainCamera();
    engine::SceneObject& child(const char* childName) const;

    std::shared_ptr<engine::Texture> tex; // this cell's own copy, shown by the cover
    engine::ObjectRef coverGO;
    engine::ComponentRef<engine::BoxCollider2D> coverCollider;
    // Found once, when first needed.
    engine::ComponentRef<engine::Camera> camera;
    engine::ComponentRef<engine::EventSystem> events;
    engine::ComponentRef<ScratchFlakes> flakes;
    engine::ObjectRef numberGO;
    engine::ComponentRef<engine::AudioSource> audio;
    std::string name; // the cover's name after renaming
    int textureTotalPixels = 0;
    // The uncovered pixels of `tex`; its count is the cell's drawn pixels.
    CoverMask mask;
    CoverMask pendingRestore; // a state handed in before set-up
    bool numberUncovered_ = false;
    float fadeLeft = 0.0f; // seconds of the cover's fade still to run
    float fadeSeconds = 0.0f;
    int flakesThisFrame = 0;
    // Resource paths a template or scene file may give instead of a creator.
    std::string coverResource;
    std::string numberResource;
};
