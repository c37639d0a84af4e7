/*
 * Registers how sprite renderers and cameras are filled from a scene's component properties. Each
 * loader reads its values from the properties and gets pictures through the load context; a
 * missing colour leaves the component's own default in place.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& r) {
    r.add<SpriteRenderer>([](SpriteRenderer& s, const ComponentProps& p, LoadContext& ctx) {
        s.sprite = readSprite(p, ctx, s.gameObject());
        if (p.contains("color")) {
            s.color = readColor(p["color"]);
        }
        s.sortingOrder = p.value("sortingOrder", 0);
    });
    r.add<Camera>([](Camera& c, const ComponentProps& p, LoadContext& ctx) {
        c.orthographicSize = p.value("orthographicSize", 4.8f);
        if (p.contains("backgroundColor")) {
            c.backgroundColor = readColor(p["backgroundColor"]);
        }
        c.backdrop = p.value("backdrop", std::string());
        // With no backdrop named, backdropPicture is left untouched and nothing is requested.
        if (!c.backdrop.empty()) {
            c.backdropPicture = ctx.pictureOnDemand(c.backdrop);
        }
    });
}

std::optional<Sprite> readSprite(const ComponentProps& props, LoadContext& ctx,
                                 const SceneObject& object) {
    // Missing and null both mean no sprite, and drawSprites() then skips the component.
    if (!props.contains("sprite") || props["sprite"].is_null()) {
        return std::nullopt;
    }
    return ctx.sprite(props["sprite"].get<std::string>(), object);
}

} // namespace engine
