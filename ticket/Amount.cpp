#include "ticket/Amount.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventSystem.h"
#include "ticket/ScratchBrush.h"

#include <stdexcept>

namespace {

engine::SpriteRenderer& display(engine::SceneObject& object) {
    auto* renderer = object.getComponent<engine::SpriteRenderer>();
    if (renderer == nullptr) {
        throw std::runtime_error("cell child \"" + object.name() + "\" has no SpriteRenderer");
    }
    return *renderer;
}

} // namespace

Amount::Amount() {
    bindField("Cover", &coverResource);
    bindField("NumberPic", &numberResource);
    bindField("id", &id);
}

void Amount::awake() {
    engine::Resources& resources = engine().resources();
    if (!coverResource.empty()) {
        Cover = resources.sprite(coverResource);
    }
    if (!numberResource.empty()) {
        NumberPic = resources.sprite(numberResource);
    }
}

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
    coverObject.setName(name);

    engine::SpriteRenderer& coverDisplay = display(coverObject);
    coverDisplay.sprite = Cover;
    if (coverDisplay.sprite && coverDisplay.sprite->texture) {
        // The loaded picture is shared by every cell that uses it: paint on a copy.
        tex = coverDisplay.sprite->texture->clone();
        coverDisplay.sprite->texture = tex;
        textureTotalPixels = coverPixelCount(tex->width(), tex->height());
        mask = CoverMask(tex->width(), tex->height());
        if (pendingRestore.uncoveredCount() > 0) {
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
    pendingRestore = CoverMask();
    updatePercentage();
}

void Amount::update() {
    if (!tex) {
        engine::Log::info("Texture is empty");
    } else {
        const engine::Camera* camera = engine::Camera::main(scene());
        if (camera == nullptr) {
            throw std::runtime_error("no main camera to scratch with");
        }
        const engine::Vec2 pointer = input().mousePosition();
        const engine::Vec2 point = camera->screenToWorldPoint(pointer).xy();
        const engine::RaycastHit2D hit = engine::Physics2D::raycast(scene(), point);
        const bool onOwnCover = hit && hit.collider->gameObject().name() == name;

        if (input().getButton("Fire1") && !IsPointerOverUIObject() && onOwnCover) {
            const engine::Rect bounds = hit.collider->bounds();
            const engine::Vec2 uv =
                textureCoordinates(hit.point, bounds, tex->width(), tex->height());
            paint(*tex, uv, {BRUSH_SIZE, BRUSH_SIZE}, engine::Color::clear());
            tex->apply();
            if (audio && !audio->isPlaying()) {
                audio->Play();
            }
        }
        if (input().getButton("Fire2") && onOwnCover) {
            uncoverNumber();
        }
    }
    updatePercentage();
}

void Amount::updatePercentage() {
    percentageAppeared =
        static_cast<float>(percentageOf(mask.uncoveredCount(), textureTotalPixels));
}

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
            tex->fillRect(first, y, x - 1, y, clear);
        }
    }
}

void Amount::uncoverNumber() {
    numberUncovered_ = true;
    // Before set-up the cover still has its template name.
    engine::SceneObject* cover = coverGO ? coverGO.get() : gameObject().findChild("Cover");
    if (cover != nullptr) {
        cover->setActive(false);
    }
}

void Amount::paint(engine::Texture& texture, engine::Vec2 pos, engine::Vec2 size,
                   engine::Color col) {
    paintSquare(texture, mask, pos, size, col);
}

bool Amount::IsPointerOverUIObject() const {
    const auto* events = scene().findComponent<engine::EventSystem>();
    if (events == nullptr) {
        throw std::runtime_error("no UI event system to test the pointer against");
    }
    return !events->raycastAll(input().mousePosition()).empty();
}
