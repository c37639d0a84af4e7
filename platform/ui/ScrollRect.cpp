/*
 * Scrolls by moving the content's anchoredPosition.y between 0, the top, and maxOffset(), the
 * bottom; that position is the only scroll state. The layout group stacks rows downwards and can
 * set its own height from them, and when it sits on the content that height decides how far
 * scrolling can go.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace engine {

SceneObject* ScrollRect::viewport() const {
    return gameObject().findChild("Viewport");
}

SceneObject* ScrollRect::content() const {
    return gameObject().findChild("Viewport/Content");
}

// The content height that does not fit: 500 in a viewport of 300 gives 200. It is 0 when all fits
// or a part is missing.
float ScrollRect::maxOffset() const {
    SceneObject* v = viewport();
    SceneObject* c = content();
    if (v == nullptr || c == nullptr || v->rectTransform() == nullptr ||
        c->rectTransform() == nullptr) {
        return 0.0f;
    }
    return std::max(0.0f, c->rectTransform()->size().y - v->rectTransform()->size().y);
}

void ScrollRect::scrollBy(float pixels) {
    SceneObject* c = content();
    if (c == nullptr || c->rectTransform() == nullptr) {
        return;
    }
    RectTransform& r = *c->rectTransform();
    // A positive amount moves the content up and so shows what lies lower.
    r.anchoredPosition.y = std::clamp(r.anchoredPosition.y + pixels, 0.0f, maxOffset());
}

float ScrollRect::verticalNormalizedPosition() const {
    SceneObject* c = content();
    const float max = maxOffset();
    // Content that fits counts as being at the top, which also avoids dividing by zero.
    if (c == nullptr || c->rectTransform() == nullptr || max <= 0.0f) {
        return 1.0f;
    }
    return 1.0f - c->rectTransform()->anchoredPosition.y / max;
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    SceneObject* c = content();
    if (c == nullptr || c->rectTransform() == nullptr) {
        return;
    }
    c->rectTransform()->anchoredPosition.y = (1.0f - std::clamp(value, 0.0f, 1.0f)) * maxOffset();
}

void VerticalLayoutGroup::layout() {
    float y = paddingTop;
    for (SceneObject* child : gameObject().transform().children()) {
        RectTransform* r = child->rectTransform();
        if (!child->activeSelf() || r == nullptr) {
            continue;
        }
        // Read before the anchors change, because the size depends on them.
        const float h = r->size().y;
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1.0f};
        r->sizeDelta = {-(paddingLeft + paddingRight), h};
        // Uneven side paddings shift the centre by half their difference: left 10 and right 4 give
        // 3.
        r->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, -y};
        y += h + spacing;
    }
    if (fitHeight) {
        if (RectTransform* own = gameObject().rectTransform()) {
            // Takes off the spacing after the last row: two rows of 20 with spacing and paddings
            // of 4 leave y at 52, and the total is 52.
            const float total = y - (y > paddingTop ? spacing : 0.0f) + paddingBottom;
            // The part of the height that comes from the anchors, which sizeDelta adds to.
            const float parentSpan = own->size().y - own->sizeDelta.y;
            own->sizeDelta.y = total - parentSpan;
        }
    }
}

} // namespace engine
