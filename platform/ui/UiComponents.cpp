/*
 * Tells the component registry how to fill each UI component from its properties in a loaded file.
 * Simple components are set by short lambdas, while text and buttons have functions of their own,
 * and Image and Text share the graphic properties. Unknown alignment or overflow names and click
 * bindings without a handler stop the load with a LoadError that names the file and object. Click
 * targets are filled in through callbacks handed to the load context, not while the button's own
 * properties are read.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/LoadError.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <array>

namespace engine {
namespace {

// The name has to match exactly, capitals included; there is no fallback, so a misspelt alignment
// ends the load.
TextAnchor anchorNamed(const std::string& name, const LoadContext& ctx, const SceneObject& o) {
    static const std::array<std::pair<const char*, TextAnchor>, 9> names{{
        {"UpperLeft", TextAnchor::UpperLeft},
        {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},
        {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter},
        {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},
        {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    }};
    for (const auto& [n, a] : names) {
        if (name == n) {
            return a;
        }
    }
    throw LoadError(ctx.file(), o.name(), "unknown text alignment '" + name + "'");
}

// The colour and raycastTarget keep what the component's constructor set when the file leaves them
// out: a Text stays black and lets ray casts through, an Image stays white and is hit.
void graphicProps(Graphic& g, const ComponentProps& props) {
    if (props.contains("color")) {
        g.color = readColor(props["color"]);
    }
    g.raycastTarget = props.value("raycastTarget", g.raycastTarget);
    g.enabled = props.value("enabled", true);
}

// Looks through all the target's components, since any of its scripts may have the handler;
// components that are not scripts fail the cast and are passed over.
bool hasHandler(const SceneObject& target, const std::string& handler) {
    for (const auto& c : target.components()) {
        if (const auto* s = dynamic_cast<const Script*>(c.get()); s && s->hasHandler(handler)) {
            return true;
        }
    }
    return false;
}

void buttonProps(Button& b, const ComponentProps& p, LoadContext& ctx) {
    b.interactable = p.value("interactable", true);
    b.cancel = p.value("cancel", false);
    b.submit = p.value("submit", false);
    b.firstFocus = p.value("firstFocus", false);
    if (!p.contains("onClick")) {
        return;
    }
    SceneObject& o = b.gameObject();
    for (const auto& binding : p["onClick"]) {
        // The callback keeps the index and not a reference to the entry, because onClick can move
        // its entries as later bindings are added.
        const std::size_t index = b.onClick.size();
        std::string handler = binding.at("handler").get<std::string>();
        // Added at once with an empty target, so the bindings keep the file's order and the index
        // stays right whenever the callback runs.
        b.onClick.push_back({ObjectRef(), handler});
        // The button and its object are captured by reference and have to stay in place until the
        // callback has run; the handler name is copied because it is a local of this loop.
        ctx.wire(o, binding.at("target").get<std::string>(),
                 [&b, &o, index, handler, file = ctx.file()](SceneObject& target) {
                     // A binding that cannot work is found at load, not at the click.
                     if (!hasHandler(target, handler)) {
                         throw LoadError(file, o.name(),
                                         "no handler '" + handler + "' on \"" + target.name() +
                                             "\"");
                     }
                     // Set only after the handler check, so a binding that fails it never gets a
                     // target.
                     b.onClick[index].target = target.ref();
                 });
    }
}

void textProps(Text& t, const ComponentProps& p, LoadContext& ctx) {
    graphicProps(t, p);
    t.text = p.value("text", std::string{});
    t.fontSize = p.value("fontSize", 14);
    t.font = p.value("font", std::string{});
    // Any value but "Bold" gives the normal style without an error, unlike alignment and overflow.
    t.fontStyle =
        p.value("fontStyle", std::string{"Normal"}) == "Bold" ? FontStyle::Bold : FontStyle::Normal;
    if (p.contains("alignment")) {
        t.alignment = anchorNamed(p["alignment"].get<std::string>(), ctx, t.gameObject());
    }
    t.wrap = p.value("wrap", true);
    if (p.contains("overflow")) {
        const std::string overflow = p["overflow"].get<std::string>();
        if (overflow == "Ellipsis") {
            t.overflow = TextOverflow::Ellipsis;
        } else if (overflow == "KeepEnd") {
            // "Overflow" itself needs no branch of its own, as the field already starts with that
            // value; the last test only keeps it from being refused as unknown.
            t.overflow = TextOverflow::KeepEnd;
        } else if (overflow != "Overflow") {
            throw LoadError(ctx.file(), t.gameObject().name(),
                            "unknown text overflow '" + overflow + "'");
        }
    }
}

} // namespace

// A type has to be added here for its properties to be read this way. Many defaults given below
// repeat the initial values in the headers, such as the wheel step of 60, so a changed default has
// to be changed in both places.
void registerUiComponents(ComponentRegistry& r) {
    r.add<Canvas>([](Canvas& c, const ComponentProps& p, LoadContext&) {
        c.sortingOrder = p.value("sortingOrder", 0);
    });
    r.add<EventSystem>([](EventSystem& e, const ComponentProps& p, LoadContext&) {
        e.scratchCursor = p.value("scratchCursor", false);
    });
    r.add<Image>([](Image& i, const ComponentProps& p, LoadContext& ctx) {
        graphicProps(i, p);
        i.sprite = readSprite(p, ctx, i.gameObject());
        i.preserveAspect = p.value("preserveAspect", false);
    });
    r.add<Text>(textProps);
    r.add<Button>(buttonProps);
    r.add<InputField>([](InputField& f, const ComponentProps& p, LoadContext&) {
        f.text = p.value("text", std::string{});
        f.characterLimit = p.value("characterLimit", 0);
        f.interactable = p.value("interactable", true);
    });
    r.add<ScrollRect>([](ScrollRect& s, const ComponentProps& p, LoadContext&) {
        s.wheelStep = p.value("wheelStep", 60.0f);
    });
    r.add<VerticalLayoutGroup>([](VerticalLayoutGroup& g, const ComponentProps& p, LoadContext&) {
        g.spacing = p.value("spacing", 4.0f);
        if (p.contains("padding")) {
            // The order is top, bottom, left, right: [8, 6, 12, 4] puts 8 above the first row and
            // 12 to the left. All four are read, so one number cannot stand for every side.
            const auto& pad = p["padding"];
            g.paddingTop = pad.at(0).get<float>();
            g.paddingBottom = pad.at(1).get<float>();
            g.paddingLeft = pad.at(2).get<float>();
            g.paddingRight = pad.at(3).get<float>();
        }
        g.fitHeight = p.value("fitHeight", true);
    });
    // Added without a function because the mask has no properties to read.
    r.add<RectMask2D>();
}

} // namespace engine
