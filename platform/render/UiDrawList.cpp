/*
 * Flattens a scene's UI trees into one list in drawing order, each item carrying the clip it
 * inherits. Root objects are sorted by layer and each tree is walked parent first, so later items
 * lie on top. Layout is a separate pass to run beforehand, because masks are read from the
 * rectangles as they stand.
 */
#include "platform/render/UiDrawList.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {

// Rectangles that do not meet give size zero, not a negative one: x 0..10 against 20..30 has x0 =
// 20 and x1 = 10, so the width is 0.
Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void walk(SceneObject& o, std::optional<Rect> clip, std::vector<UiDrawItem>& out) {
    if (!o.activeSelf()) {
        return;
    }
    // Pushed before the mask is looked at: a mask narrows its children, not its own object.
    out.push_back({&o, clip});
    if (o.getComponent<UiMask>() != nullptr && o.rectTransform() != nullptr) {
        const Rect mine = o.rectTransform()->worldBounds();
        clip = clip ? intersect(*clip, mine) : mine;
    }
    for (SceneObject* child : o.transform().children()) {
        walk(*child, clip, out);
    }
}

} // namespace

std::vector<UiDrawItem> uiDrawList(const Scene& scene) {
    std::vector<UiRoot*> roots;
    for (UiRoot* r : scene.findComponents<UiRoot>()) {
        // Only root canvases draw; a nested canvas is part of its parent's tree.
        if (r->gameObject().transform().parent() == nullptr) {
            roots.push_back(r);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const UiRoot* a, const UiRoot* b) {
        return a->drawLayer() < b->drawLayer();
    });
    std::vector<UiDrawItem> items;
    for (UiRoot* c : roots) {
        walk(c->gameObject(), std::nullopt, items);
    }
    return items;
}

void layoutScene(const Scene& scene) {
    for (UiLayout* l : scene.findComponents<UiLayout>()) {
        l->layout();
    }
}

} // namespace engine
