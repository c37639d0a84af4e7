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

Amount::Amount() : textureDrawnPixels(FIRST_DRAWN_PIXELS) {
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
    }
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
    percentageAppeared = static_cast<float>(percentageOf(textureDrawnPixels, textureTotalPixels));
}

void Amount::uncoverNumber() {
    // Before set-up the cover still has its template name.
    engine::SceneObject* cover = coverGO ? coverGO.get() : gameObject().findChild("Cover");
    if (cover != nullptr) {
        cover->setActive(false);
    }
}

void Amount::paint(engine::Texture& texture, engine::Vec2 pos, engine::Vec2 size,
                   engine::Color col) {
    paintSquare(texture, pos, size, col);
    textureDrawnPixels = addBrushCount(textureDrawnPixels, size);
}

bool Amount::IsPointerOverUIObject() const {
    const auto* events = scene().findComponent<engine::EventSystem>();
    if (events == nullptr) {
        throw std::runtime_error("no UI event system to test the pointer against");
    }
    return !events->raycastAll(input().mousePosition()).empty();
}
