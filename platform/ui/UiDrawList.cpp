/*
 * Flattens the root canvases of a scene into one list where later items lie over earlier ones.
 * uiDrawList picks and sorts the roots, then walk appends each object before its children and
 * hands the clip down by value, so a mask never affects its siblings.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>

namespace engine {
namespace {

Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get size 0, not a negative one: spans 0 to 10 and 15 to 20 give
    // 10 - 15 = -5, raised to 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void walk(SceneObject& o, std::optional<Rect> clip, std::vector<UiDrawItem>& out) {
    // An inactive object hides its whole subtree.
    if (!o.activeSelf()) {
        return;
    }
    // Added before its own mask is applied: a mask clips its descendants, not itself, and nested
    // masks narrow each other.
    out.push_back({&o, clip});
    if (o.getComponent<RectMask2D>() != nullptr && o.rectTransform() != nullptr) {
        const Rect mine = o.rectTransform()->worldBounds();
        clip = clip ? intersect(*clip, mine) : mine;
    }
    for (SceneObject* child : o.transform().children()) {
        walk(*child, clip, out);
    }
}

} // namespace

std::vector<UiDrawItem> uiDrawList(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.findComponents<Canvas>()) {
        // Only root canvases draw; a nested canvas is part of its parent's tree.
        if (c->gameObject().transform().parent() == nullptr) {
            canvases.push_back(c);
        }
    }
    // Stable, so canvases with equal sortingOrder keep the order findComponents gave.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<UiDrawItem> items;
    for (Canvas* c : canvases) {
        walk(c->gameObject(), std::nullopt, items);
    }
    return items;
}

} // namespace engine
