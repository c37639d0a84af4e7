/*
 * Replays a scene's UI into a recording painter and reports, as readable sentences, the labels and
 * button rows that would look wrong on a 540 by 960 screen. screenFaults lays the scene out, draws
 * each item into a list of records in drawing order, then finds each label's ink and tests it
 * against its box, its button, the other labels, what is drawn over it and what shows through
 * behind it. Only labels and buttons from the topmost full-screen panel upwards are judged.
 * ticketCardArt supplies the card's windows and print for that last test. Rectangles here have y
 * going up from the bottom edge.
 */
#include "support/DrawnLabels.h"

#include "platform/backend/WindowGeometry.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiDrawable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ticket/TicketKind.h"
#include "tools/assetgen/TicketCardLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace enginetest {
namespace {

using engine::Rect;

// The recorder's visible area, coversScreen, the card's scaling and the y flip in describe all use
// this size, so the scene has to be laid out at it for positions to agree.
constexpr float VIEW_WIDTH = 540.0f;
constexpr float VIEW_HEIGHT = 960.0f;
// Slack for the rounding of glyph edges and rectangles to whole pixels.
constexpr float SLACK = 1.0f;

// Rectangles that merely touch give no intersection, so a returned rectangle has a positive width
// and height. opacityAt relies on this when it divides by a record's full size.
std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    if (right - left <= 0.0f || top - bottom <= 0.0f) {
        return std::nullopt;
    }
    return Rect{left, bottom, right - left, top - bottom};
}

// Overlapping by more than the slack across and down.
bool meets(const Rect& a, const Rect& b, float slack = SLACK) {
    // Both overlaps must exceed the slack. With the default of 1, glyphs sharing a strip exactly
    // one unit wide do not meet; with a slack of 0 any real overlap counts.
    const auto i = intersection(a, b);
    return i && i->width > slack && i->height > slack;
}

// A negative amount shrinks the rectangle, which is how the inner edge of a window's frame is
// tested.
Rect grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    // Positions are printed from the top left corner, so y is flipped: a box at y 100 with height
    // 50 prints 960 - 100 - 50 = 810.
    out << "(" << std::lround(r.x) << "," << std::lround(VIEW_HEIGHT - r.y - r.height) << " "
        << std::lround(r.width) << "x" << std::lround(r.height) << ")";
    return out.str();
}

// One picture or fill as drawn, in drawing order.
struct Drawn {
    // Points into the scene, as the label does, so the records are usable only while the scene's
    // objects are alive.
    const engine::SceneObject* object = nullptr;
    Rect box;  // where it lands, cut to its clip
    Rect full; // where it lands before the clip
    float alpha = 1.0f;
    std::shared_ptr<engine::Texture> texture; // null for a fill
    const engine::Text* label = nullptr;      // set for a label's glyphs
    // Equals the record's index in the painter's list; a higher order was drawn later and lies on
    // top.
    std::size_t order = 0;
};

// Stands in for a real painter and keeps rectangles instead of pixels. The draw calls do not say
// who makes them, so begin must be called before each drawable's draw to set the object, label and
// clip that add copies into its records.
class RecordingPainter : public engine::Painter {
public:
    RecordingPainter(engine::Resources& resources, float scale)
        : resources_(resources), scale_(scale) {}

    void drawTexture(const std::shared_ptr<engine::Texture>& texture, Rect screen,
                     engine::Color tint, float) override {
        add(screen, tint.a, texture);
    }
    void fillRect(Rect screen, engine::Color color) override { add(screen, color.a, nullptr); }
    const std::optional<Rect>& clip() const override { return clip_; }
    engine::Resources& resources() override { return resources_; }
    float pixelScale() const override { return scale_; }

    void begin(const engine::SceneObject& object, const engine::Text* label,
               std::optional<Rect> clip) {
        object_ = &object;
        label_ = label;
        clip_ = clip;
    }
    std::vector<Drawn> drawn;

private:
    void add(Rect screen, float alpha, const std::shared_ptr<engine::Texture>& texture) {
        // What lies off the screen (a panel slid away) is not seen.
        std::optional<Rect> box = intersection(screen, Rect{0.0f, 0.0f, VIEW_WIDTH, VIEW_HEIGHT});
        // The box is cut to the clip as well as the screen, while the uncut rectangle is kept in
        // full, because texture positions can be worked out only from the whole picture.
        if (box && clip_) {
            box = intersection(*box, *clip_);
        }
        // Nearly transparent draws are dropped before they get an order number, so orders have no
        // gaps. The alpha here is the tint's; the texture's own transparency is looked at later,
        // in opacityAt and inkBox.
        if (!box || alpha <= 0.02f) {
            return;
        }
        drawn.push_back({object_, *box, screen, alpha, texture, label_, drawn.size()});
    }

    engine::Resources& resources_;
    float scale_;
    std::optional<Rect> clip_;
    const engine::SceneObject* object_ = nullptr;
    const engine::Text* label_ = nullptr;
};

// Reads the fourth byte of a four-byte pixel. Coordinates are clamped because a point on the far
// edge of a picture maps one past its last row or column, and a pixel buffer that is too short
// reads as transparent.
float alphaAt(const engine::Texture& t, int x, int y) {
    const auto& px = t.pixels();
    x = std::clamp(x, 0, t.width() - 1);
    y = std::clamp(y, 0, t.height() - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) +
                           static_cast<std::size_t>(x)) *
                              4 +
                          3;
    return i < px.size() ? static_cast<float>(px[i]) / 255.0f : 0.0f;
}

// Where the glyphs' ink lies in their picture's rectangle, cut to what was drawn of it.
std::optional<Rect> inkBox(const Drawn& d) {
    const engine::Texture& t = *d.texture;
    // The bounds start inside out, so right stays at -1 if no pixel is more than a quarter opaque.
    // That is how a picture without visible ink is told apart and gives no box.
    int left = t.width();
    int right = -1;
    int top = t.height();
    int bottom = -1;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            if (alphaAt(t, x, y) > 0.25f) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    const float sx = d.full.width / static_cast<float>(t.width());
    const float sy = d.full.height / static_cast<float>(t.height());
    // Texture rows run downwards and screen y upwards, so the lowest ink row sets y. A picture 10
    // rows high drawn 20 tall at y 100, with ink in rows 2 to 6, gives y = 100 + 20 - 7 * 2 = 106
    // and height 5 * 2 = 10.
    const Rect ink{d.full.x + static_cast<float>(left) * sx,
                   d.full.y + d.full.height - static_cast<float>(bottom + 1) * sy,
                   static_cast<float>(right - left + 1) * sx,
                   static_cast<float>(bottom - top + 1) * sy};
    return intersection(ink, d.box);
}

// How opaque a drawn picture is at a screen point inside it.
float opacityAt(const Drawn& d, engine::Vec2 p) {
    // A fill has no texture, so it is equally opaque everywhere.
    if (!d.texture) {
        return d.alpha;
    }
    const engine::Texture& t = *d.texture;
    const float u = (p.x - d.full.x) / d.full.width;
    const float v = 1.0f - (p.y - d.full.y) / d.full.height;
    // The column is first found in the picture's full width, which for a sliced texture is wider
    // than what is stored.
    int x = static_cast<int>(u * static_cast<float>(t.fullWidth()));
    if (const auto& slices = t.slices()) {
        // Stored as its two edges and one middle column.
        if (x >= slices->width - slices->right) {
            // Columns in the right edge are counted back from the end. With a full width of 100,
            // edges of 10 and 21 stored columns, column 95 becomes 21 - 5 = 16, and everything
            // from 10 to 89 reads the one middle column, 10.
            x = t.width() - (slices->width - x);
        } else if (x >= slices->left) {
            x = slices->left;
        }
    }
    return d.alpha * alphaAt(t, x, static_cast<int>(v * static_cast<float>(t.height())));
}

// The search starts at the parent, so an object is not its own ancestor. Callers that want to
// include the object itself compare it separately.
bool isAncestor(const engine::SceneObject* maybe, const engine::SceneObject* of) {
    for (const engine::SceneObject* o = of->transform().parent(); o != nullptr;
         o = o->transform().parent()) {
        if (o == maybe) {
            return true;
        }
    }
    return false;
}

// Looks through active descendants only, and not at the object's own text, so a panel whose labels
// are all switched off does not count as holding one.
bool holdsLabel(const engine::SceneObject& o) {
    for (const engine::SceneObject* child : o.transform().children()) {
        if (child->activeInHierarchy() &&
            (child->getComponent<engine::Text>() != nullptr || holdsLabel(*child))) {
            return true;
        }
    }
    return false;
}

// A panel: a window of its own that takes the clicks on it and holds labels, laid over what is
// below it. Buttons and the banner are not panels: nothing may lie under them.
const engine::SceneObject* panelOf(const engine::SceneObject* o, const engine::SceneObject* label) {
    for (; o != nullptr; o = o->transform().parent()) {
        // Climbing stops at the first object that also holds the label, or is the label. Beyond it
        // both belong to the same panel, so neither is laid over the other.
        if (isAncestor(o, label) || o == label) {
            return nullptr;
        }
        const auto* g = o->getComponent<engine::Graphic>();
        if (g != nullptr && g->raycastTarget && o->getComponent<engine::Button>() == nullptr &&
            holdsLabel(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Half a unit of slack on each side absorbs rounding in the layout.
bool coversScreen(const Rect& r) {
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= VIEW_WIDTH - 0.5f &&
           r.y + r.height >= VIEW_HEIGHT - 0.5f;
}

// Maps two opposite corners and rebuilds the rectangle from their minimum and distance, so the
// result has no negative size even if the camera turns an axis round.
Rect screenOfWorld(const engine::Camera& camera, const Rect& world) {
    const engine::Vec2 a = camera.worldToScreenPoint({world.x, world.y, 0.0f});
    const engine::Vec2 b =
        camera.worldToScreenPoint({world.x + world.width, world.y + world.height, 0.0f});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

const engine::SceneObject* buttonOf(const engine::SceneObject& label) {
    for (const engine::SceneObject* o = label.transform().parent(); o != nullptr;
         o = o->transform().parent()) {
        if (o->getComponent<engine::Button>() != nullptr) {
            return o;
        }
    }
    return nullptr;
}

// Whether what `o` draws is meant to lie over `label`: a panel laid over the screen below it,
// or a toast's band, which may cover any text but a button's caption (it keeps clear of them).
bool laidOver(const engine::SceneObject* o, const engine::SceneObject* label) {
    if (panelOf(o, label) != nullptr) {
        return true;
    }
    for (const engine::SceneObject* p = o; p != nullptr; p = p->transform().parent()) {
        // The nearest ancestor with this name, or the object itself, decides. The label must lie
        // outside that toast and outside any button, or the overlap is still reported.
        if (p->name() == "Toast") {
            return !isAncestor(p, label) && p != label && buttonOf(*label) == nullptr;
        }
    }
    return false;
}

// Looks at direct children only and takes the first with a text; null when there is none, which
// callers must allow for.
const engine::Text* captionOf(const engine::SceneObject& button) {
    for (const engine::SceneObject* child : button.transform().children()) {
        if (const auto* text = child->getComponent<engine::Text>(); text != nullptr) {
            return text;
        }
    }
    return nullptr;
}

// Tests only the letters a to z. A caption of digits or of other scripts counts as having no lower
// case, just like one in capitals.
bool hasLowerCase(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Buttons side by side on one panel read as a set: one caption size and one case, and the row
// centred on what holds it (no hole at one end).
void rowFaults(const std::vector<const engine::SceneObject*>& buttons,
               std::vector<std::string>& faults) {
    // Buttons are compared only with those sharing their direct parent. The map is ordered by
    // address, so the order of faults between parents can differ from run to run.
    std::map<const engine::SceneObject*, std::vector<const engine::SceneObject*>> byParent;
    for (const engine::SceneObject* b : buttons) {
        byParent[b->transform().parent()].push_back(b);
    }
    for (const auto& [parent, siblings] : byParent) {
        std::vector<const engine::Text*> captions;
        for (const engine::SceneObject* b : siblings) {
            if (const engine::Text* t = captionOf(*b); t != nullptr && !t->text.empty()) {
                captions.push_back(t);
            }
        }
        for (std::size_t i = 1; i < captions.size(); ++i) {
            // Each caption is compared with the first non-empty one, so a panel of three with one
            // odd caption gives one fault if the odd one comes later, and two if it comes first.
            if (hasLowerCase(captions[i]->text) != hasLowerCase(captions[0]->text)) {
                faults.push_back("\"" + captions[i]->text + "\" and \"" + captions[0]->text +
                                 "\" are captions of one panel in different cases");
            }
        }
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            const Rect a = siblings[i]->rectTransform()->worldBounds();
            std::vector<const engine::SceneObject*> row{siblings[i]};
            for (std::size_t j = 0; j < siblings.size(); ++j) {
                const Rect b = siblings[j]->rectTransform()->worldBounds();
                // Two buttons share a row when their bottom edges and heights each differ by less
                // than 2 units; how far apart they stand across does not matter.
                if (j != i && std::fabs(a.y - b.y) < 2.0f &&
                    std::fabs(a.height - b.height) < 2.0f) {
                    row.push_back(siblings[j]);
                }
            }
            if (row.size() < 2 || row[0] != siblings[i]) {
                continue;
            }
            bool first = true;
            for (const engine::SceneObject* other : row) {
                if (other < siblings[i]) {
                    first = false; // each row once, from its lowest address
                }
            }
            if (!first) {
                continue;
            }
            float left = a.x;
            float right = a.x + a.width;
            const engine::Text* caption = captionOf(*siblings[i]);
            for (const engine::SceneObject* b : row) {
                const Rect r = b->rectTransform()->worldBounds();
                left = std::min(left, r.x);
                right = std::max(right, r.x + r.width);
                const engine::Text* t = captionOf(*b);
                // Sizes are compared with the caption of the button that stands for the row. If
                // that button has no caption, the row's sizes are not compared.
                if (caption != nullptr && t != nullptr && t->fontSize != caption->fontSize) {
                    faults.push_back(b->path() + "'s caption is set at " +
                                     std::to_string(t->fontSize) + ", its row's at " +
                                     std::to_string(caption->fontSize));
                }
            }
            const engine::RectTransform* holder =
                parent != nullptr ? parent->rectTransform() : nullptr;
            if (holder != nullptr) {
                const Rect p = holder->worldBounds();
                // Positive means the row sits too far right. A row from 40 to 480 in a holder from
                // 0 to 540 has its middle at 260 against 270, so it is reported as -10.
                const float offCentre = (left + right) * 0.5f - (p.x + p.width * 0.5f);
                if (std::fabs(offCentre) > 2.0f) {
                    faults.push_back("the row of " + siblings[i]->path() + " is " +
                                     std::to_string(std::lround(offCentre)) +
                                     " off the centre: a hole at one end");
                }
            }
        }
    }
}

} // namespace

ArtBoxes ticketCardArt(const engine::Scene& scene) {
    ArtBoxes art;
    std::optional<bool> bonus;
    for (const TicketKindId id : {TicketKindId::Million, TicketKindId::HalfMillion}) {
        if (scene.name() == ticketKind(id).sceneName) {
            bonus = ticketKind(id).hasBonus;
        }
    }
    // A scene that is neither of the two ticket scenes gets empty lists, and screenFaults then has
    // no window or print to test against.
    if (!bonus) {
        return art;
    }
    const assetgen::CardLayout card = assetgen::cardLayout(*bonus);
    const float sx = VIEW_WIDTH / static_cast<float>(assetgen::TICKET_WIDTH);
    const float sy = VIEW_HEIGHT / static_cast<float>(assetgen::TICKET_HEIGHT);
    const auto screen = [&](const assetgen::CardBox& b) {
        // Card boxes are measured downwards from the top, so the box's bottom gives the screen y.
        // At a scale of 0.5, a box from 200 down to 300 lands at y = 960 - 150 = 810 with height
        // 50.
        return Rect{b.left * sx, VIEW_HEIGHT - b.bottom * sy, (b.right - b.left) * sx,
                    (b.bottom - b.top) * sy};
    };
    art.frameInside = assetgen::CARD_FRAME_INSIDE * sy;
    art.frameOutside = assetgen::CARD_FRAME_OUTSIDE * sy;
    for (const assetgen::CardBox& w : card.windows) {
        art.windows.push_back(screen(w));
    }
    for (const assetgen::CardBox& p : card.print) {
        art.print.push_back(screen(p));
    }
    // The title, the seal, the ribbon, the prize list and the bonus window's print.
    art.print.push_back(screen(card.title));
    art.print.push_back(screen(card.badge));
    art.print.push_back(screen(card.ribbon));
    art.print.push_back(screen(card.prizes));
    if (card.bonus) {
        art.print.push_back(screen(card.bonusWindow));
    }
    return art;
}

std::vector<std::string> screenFaults(const engine::Scene& scene, engine::Resources& resources,
                                      float pixelScale, const ArtBoxes& art) {
    // Has to come before the draw list and any rectangle is read, since all the tests below
    // compare positions set by the layout.
    engine::layoutScene(scene);
    const auto items = engine::uiDrawList(scene);
    RecordingPainter painter(resources, pixelScale);
    std::size_t topLayer = 0; // first drawn record above the topmost full-screen panel
    for (const engine::UiDrawItem& item : items) {
        const engine::SceneObject& o = *item.object;
        const engine::RectTransform* r = o.rectTransform();
        if (r == nullptr) {
            continue;
        }
        const engine::ScreenQuad q = engine::screenQuad(*r);
        if (q.size.x <= 0.01f || q.size.y <= 0.01f) {
            continue;
        }
        std::vector<engine::UiDrawable*> drawables;
        // A cast from void* adjusts nothing, so this depends on componentsOf giving the address of
        // the UiDrawable part of each component.
        for (void* d : o.componentsOf<engine::UiDrawable>()) {
            drawables.push_back(static_cast<engine::UiDrawable*>(d));
        }
        // The stable sort keeps components with equal draw order in the sequence the object lists
        // them.
        std::stable_sort(drawables.begin(), drawables.end(),
                         [](const engine::UiDrawable* a, const engine::UiDrawable* b) {
                             return a->drawOrder() < b->drawOrder();
                         });
        const auto* g = o.getComponent<engine::Graphic>();
        if (g != nullptr && g->enabled && g->raycastTarget && coversScreen(r->worldBounds())) {
            // Taken before the panel draws, so its own backdrop and labels belong to the top
            // layer. A later full-screen panel overwrites the value, leaving the topmost one.
            topLayer = painter.drawn.size();
        }
        for (engine::UiDrawable* d : drawables) {
            painter.begin(o, dynamic_cast<const engine::Text*>(d), item.clip);
            d->draw(painter, q);
        }
    }

    struct Label {
        const Drawn* drawn;
        Rect ink;
        std::string name;
    };
    // Holds pointers into the painter's list, so it may be filled only once recording is over;
    // another record could move the list's storage.
    std::vector<Label> labels;
    for (const Drawn& d : painter.drawn) {
        if (d.label != nullptr && d.texture && d.order >= topLayer) {
            if (const auto ink = inkBox(d)) {
                labels.push_back({&d, *ink, d.object->path() + " \"" + d.label->text + "\""});
            }
        }
    }

    // Cells are world sprites rather than UI, so they are not among the records and their boxes
    // are brought to the screen through the main camera. Without a camera, or for a cell without a
    // picture, nothing is tested.
    std::vector<engine::Rect> cells;
    if (const engine::Camera* camera = engine::Camera::main(scene)) {
        for (const engine::SceneObject* cell : scene.findWithTag("Amounts")) {
            if (const auto* s = cell->getComponent<engine::SpriteRenderer>();
                s != nullptr && s->sprite && s->sprite->texture) {
                cells.push_back(screenOfWorld(*camera, s->worldBounds()));
            }
        }
    }

    std::vector<std::string> faults;
    std::vector<const engine::SceneObject*> buttons;
    for (const Drawn& d : painter.drawn) {
        // One button can leave several records in a row, so a repeat of the last object is
        // skipped; otherwise it would form a row with itself.
        if (d.order >= topLayer && d.object->getComponent<engine::Button>() != nullptr &&
            (buttons.empty() || buttons.back() != d.object)) {
            buttons.push_back(d.object);
        }
    }
    rowFaults(buttons, faults);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        const Rect own = l.drawn->object->rectTransform()->worldBounds();
        // The smallest window keeps labels of this size readable, and no smaller.
        if (l.drawn->label->fontSize < engine::SMALLEST_LABEL_SIZE) {
            faults.push_back(l.name + " is set at " + std::to_string(l.drawn->label->fontSize) +
                             ", below the smallest readable size " +
                             std::to_string(engine::SMALLEST_LABEL_SIZE));
        }
        // The ink is already cut to the clip, so text scrolled out of view is not counted as
        // leaving its box.
        if (!inside(l.ink, grown(own, SLACK))) {
            faults.push_back(l.name + " leaves its box " + describe(own) + ": its text lies at " +
                             describe(l.ink));
        }
        // A caption keeps clear of its button's rounded ends and its rim.
        if (const engine::SceneObject* button = buttonOf(*l.drawn->object)) {
            const Rect b = button->rectTransform()->worldBounds();
            // The side margin grows with the button: 15 units for one 60 high, but 8 for one 20
            // high, where a quarter would be only 5. Above and below it is a fixed 4.
            const float across = std::max(8.0f, 0.25f * b.height);
            if (!inside(l.ink,
                        Rect{b.x + across, b.y + 4.0f, b.width - 2 * across, b.height - 8.0f})) {
                faults.push_back(l.name + " comes within " + std::to_string(std::lround(across)) +
                                 " of its button's edge " + describe(b));
            }
        }
        // Labels are in drawing order, so the second of each pair is the one on top, and starting
        // at i + 1 reports a pair once.
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            // A label on a panel laid over this one's screen hides it: meant.
            if (meets(l.ink, labels[j].ink) &&
                !laidOver(labels[j].drawn->object, l.drawn->object)) {
                faults.push_back(l.name + " runs into " + labels[j].name);
            }
        }
        for (const Drawn& d : painter.drawn) {
            // Only pictures and fills drawn later by another object count. Other labels are left
            // to the loop above, and whatever hangs below the label in the hierarchy belongs to
            // it.
            if (d.order <= l.drawn->order || d.object == l.drawn->object || d.label != nullptr ||
                isAncestor(l.drawn->object, d.object) || !meets(d.box, l.ink)) {
                continue;
            }
            if (laidOver(d.object, l.drawn->object)) {
                continue; // a panel or a toast laid over the screen below it
            }
            const auto over = intersection(d.box, l.ink);
            // Opacity is sampled at the middle of the overlap, so a picture that is clear at that
            // point is not reported even if it is solid elsewhere.
            if (opacityAt(d, over->center()) > 0.1f) {
                faults.push_back(l.name + " is covered by " + d.object->path() + " at " +
                                 describe(*over));
            }
        }
        // What the label stands on: the drawn backs under its whole text.
        float through = 1.0f;
        for (const Drawn& d : painter.drawn) {
            if (d.order >= l.drawn->order || d.label != nullptr || !inside(l.ink, d.box)) {
                continue;
            }
            // The weakest of three points is used: the middle and two opposite corners of the ink,
            // one unit in. A back with a clear corner under the text therefore hides nothing.
            float least = 1.0f;
            for (const engine::Vec2 p :
                 {l.ink.center(), engine::Vec2{l.ink.x + 1, l.ink.y + 1},
                  engine::Vec2{l.ink.x + l.ink.width - 1, l.ink.y + l.ink.height - 1}}) {
                least = std::min(least, opacityAt(d, p));
            }
            // Each back lets through a share of what is beneath it. Two backs of 0.8 leave 0.2 *
            // 0.2 = 0.04, under the limit, so the card is ignored; 0.8 and 0.7 leave 0.06 and the
            // card's art is still tested.
            through *= 1.0f - least;
        }
        if (through > 0.05f) {
            // The picture under the scene shows through: keep off its frames, print and cells.
            for (const Rect& w : art.windows) {
                // Text may lie wholly within the window's clear inside or wholly beyond its frame.
                // For a window from 100 to 300 across, with 5 of frame inside and 10 outside, that
                // means between 105 and 295, or before 90 or after 310.
                if (!inside(l.ink, grown(w, -art.frameInside)) &&
                    meets(l.ink, grown(w, art.frameOutside), 0.0f)) {
                    faults.push_back(l.name + " lies on the frame of the card's window " +
                                     describe(w));
                }
            }
            for (const Rect& p : art.print) {
                if (meets(l.ink, p, 0.0f)) {
                    faults.push_back(l.name + " lies on the card's print " + describe(p));
                }
            }
            for (const Rect& c : cells) {
                if (meets(l.ink, c, 0.0f)) {
                    faults.push_back(l.name + " lies on a cell " + describe(c));
                }
            }
        }
    }
    return faults;
}

} // namespace enginetest
