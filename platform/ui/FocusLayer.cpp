/*
 * Works out which part of the UI the keyboard may reach, from the scene's draw list. topFocusLayer
 * scans from the front for a graphic that covers the screen and stops clicks, then collects the
 * controls drawn after it and sorts them for Tab. openPanel makes a similar scan but is stricter
 * about what counts as a panel. Nothing is kept between calls, and the raw pointers returned are
 * valid only as long as the scene's objects.
 */
#include "platform/ui/FocusLayer.h"

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Half a pixel of slack on each side absorbs rounding: on a 1280 wide screen, a span from 0.4 to
// 1279.6 still covers.
bool coversScreen(const Rect& r, Vec2 screen) {
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= screen.x - 0.5f &&
           r.y + r.height >= screen.y - 0.5f;
}

// On screen and not shrunk away (panels hidden by a scale of 0, intro panels slid off).
bool visible(const Rect& r, Vec2 screen) {
    return r.width >= 1.0f && r.height >= 1.0f && r.x < screen.x && r.y < screen.y &&
           r.x + r.width > 0.0f && r.y + r.height > 0.0f;
}

// Rectangles that merely touch along an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Rows of a few pixels' tolerance, from the top of the screen down.
long rowOf(const SceneObject* o) {
    const Rect r = o->rectTransform()->worldBounds();
    // Rounds the top edge to steps of 16 pixels and negates it, so higher rows sort first. Tops at
    // 700 and 705 both give -44 and share a row; 690 gives -43 and comes after.
    return -std::lround((r.y + r.height) / 16.0f);
}

// Searches the descendants only, so a Text on o itself does not count, and inactive branches are
// skipped.
bool holdsLabel(const SceneObject& o) {
    for (const SceneObject* child : o.transform().children()) {
        if (child->activeInHierarchy() &&
            (child->getComponent<Text>() != nullptr || holdsLabel(*child))) {
            return true;
        }
    }
    return false;
}

} // namespace

SceneObject* openPanel(const Scene& scene, Vec2 screen) {
    const auto items = uiDrawList(scene);
    // The index is unsigned, so it is tested before it is lowered; this also copes with an empty
    // list.
    for (std::size_t i = items.size(); i-- > 0;) {
        SceneObject* o = items[i].object;
        const auto* g = o->getComponent<Graphic>();
        const RectTransform* r = o->rectTransform();
        if (g != nullptr && r != nullptr && g->enabled && g->raycastTarget &&
            o->getComponent<Button>() == nullptr && coversScreen(r->worldBounds(), screen) &&
            holdsLabel(*o)) {
            return o;
        }
    }
    return nullptr;
}

FocusLayer topFocusLayer(const Scene& scene, Vec2 screen) {
    const auto items = uiDrawList(scene);
    std::size_t first = 0;
    FocusLayer layer;
    for (std::size_t i = items.size(); i-- > 0;) {
        SceneObject* o = items[i].object;
        const auto* g = o->getComponent<Graphic>();
        const RectTransform* r = o->rectTransform();
        if (g != nullptr && r != nullptr && g->enabled && g->raycastTarget &&
            coversScreen(r->worldBounds(), screen)) {
            // No label is asked for here, unlike in openPanel: a plain veil over the screen also
            // cuts the keyboard off from what lies beneath.
            layer.panel = o;
            // Starts just after the panel, which is therefore not one of its own choices. Without
            // a panel, first stays 0 and the whole list is walked.
            first = i + 1;
            break;
        }
    }
    for (std::size_t i = first; i < items.size(); ++i) {
        SceneObject* o = items[i].object;
        const RectTransform* r = o->rectTransform();
        if (r == nullptr || !visible(r->worldBounds(), screen)) {
            continue;
        }
        if (const auto& clip = items[i].clip; clip && !overlaps(r->worldBounds(), *clip)) {
            continue; // scrolled out of its view
        }
        if (o->getComponent<Button>() != nullptr || o->getComponent<InputField>() != nullptr) {
            layer.controls.push_back(o);
        }
        if (auto* b = o->getComponent<Button>(); b != nullptr && b->interactable && b->focusable) {
            layer.focusables.push_back(o);
            // Later items are drawn on top, so overwriting leaves the topmost marked button;
            // firstFocus below keeps the earliest one instead.
            if (b->cancel) {
                layer.cancel = b;
            }
            if (b->submit) {
                layer.submit = b;
            }
            if (b->firstFocus && layer.first == nullptr) {
                layer.first = o;
            }
        } else if (auto* f = o->getComponent<InputField>(); f != nullptr && f->interactable) {
            layer.focusables.push_back(o);
        }
    }
    // Reading order: rows from the top, then left to right.
    std::stable_sort(layer.focusables.begin(), layer.focusables.end(),
                     [](const SceneObject* a, const SceneObject* b) {
                         // Elements that tie on row and left edge keep their draw order, as the
                         // sort is stable.
                         const long ra = rowOf(a);
                         const long rb = rowOf(b);
                         if (ra != rb) {
                             return ra < rb;
                         }
                         return a->rectTransform()->worldBounds().x <
                                b->rectTransform()->worldBounds().x;
                     });
    // Must follow the sort, so that the default is the first in reading order and not the first
    // drawn.
    if (layer.first == nullptr && !layer.focusables.empty()) {
        layer.first = layer.focusables.front();
    }
    return layer;
}

} // namespace engine
