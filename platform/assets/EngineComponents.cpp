// Factories of the engine's own component types, with the properties scene files may give.

#include "platform/anim/Animation.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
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

using nlohmann::json;

// An absent key and an explicit null both mean no picture. A path that does not resolve also comes
// back empty, after a log line, so the calling factory carries on with the rest of its properties.
std::optional<Sprite> spriteProp(const json& props, LoadContext& ctx, SceneObject& o) {
    if (!props.contains("sprite") || props["sprite"].is_null()) {
        return std::nullopt;
    }
    const auto path = props["sprite"].get<std::string>();
    auto sprite = ctx.resources().sprite(path);
    if (!sprite) {
        // The object still loads; the log names what is missing.
        Log::error(ctx.file() + " (object \"" + o.name() + "\"): missing sprite '" + path + "'");
    }
    return sprite;
}

// The match is exact and case-sensitive. A name outside the table ends the load instead of falling
// back to some default corner.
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

// The part Image and Text have in common. An omitted colour or raycastTarget keeps what the
// component was constructed with, while an omitted "enabled" is set to true whatever the component
// held.
void graphicProps(Graphic& g, const json& props) {
    if (props.contains("color")) {
        g.color = readColor(props["color"]);
    }
    g.raycastTarget = props.value("raycastTarget", g.raycastTarget);
    g.enabled = props.value("enabled", true);
}

// Looks through all the object's components, since a handler may sit on any of its scripts;
// components that are not scripts are passed over, and the first script that knows the name
// settles it.
bool hasHandler(const SceneObject& target, const std::string& handler) {
    for (const auto& c : target.components()) {
        if (const auto* s = dynamic_cast<const Script*>(c.get()); s && s->hasHandler(handler)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Each factory adds its component first and then overwrites fields. value() falls back only when
// the key is absent: a key holding the wrong type throws. operator[] on a const json must not be
// asked for a missing key, which is why contains() comes before it.
void registerEngineComponents(ComponentRegistry& r) {
    r.add("SpriteRenderer", [](SceneObject& o, const json& p, LoadContext& ctx) {
        auto& s = o.addComponent<SpriteRenderer>();
        s.sprite = spriteProp(p, ctx, o);
        if (p.contains("color")) {
            s.color = readColor(p["color"]);
        }
        // The default's type decides the conversion: with an int default, 2.7 in the file is read
        // as 2.
        s.sortingOrder = p.value("sortingOrder", 0);
    });
    r.add("BoxCollider2D", [](SceneObject& o, const json& p, LoadContext&) {
        auto& c = o.addComponent<BoxCollider2D>();
        // Size and offset are separate: leaving one out keeps the collider's own initial value for
        // it.
        if (p.contains("size")) {
            c.size = readVec2(p["size"]);
        }
        if (p.contains("offset")) {
            c.offset = readVec2(p["offset"]);
        }
    });
    r.add("Camera", [](SceneObject& o, const json& p, LoadContext&) {
        auto& c = o.addComponent<Camera>();
        c.orthographicSize = p.value("orthographicSize", 4.8f);
        if (p.contains("backgroundColor")) {
            c.backgroundColor = readColor(p["backgroundColor"]);
        }
    });
    r.add("Canvas", [](SceneObject& o, const json& p, LoadContext&) {
        auto& c = o.addComponent<Canvas>();
        c.sortingOrder = p.value("sortingOrder", 0);
    });
    r.add("EventSystem", [](SceneObject& o, const json& p, LoadContext&) {
        o.addComponent<EventSystem>().scratchCursor = p.value("scratchCursor", false);
    });
    r.add("Image", [](SceneObject& o, const json& p, LoadContext& ctx) {
        auto& i = o.addComponent<Image>();
        graphicProps(i, p);
        i.sprite = spriteProp(p, ctx, o);
        i.preserveAspect = p.value("preserveAspect", false);
    });
    r.add("Text", [](SceneObject& o, const json& p, LoadContext& ctx) {
        auto& t = o.addComponent<Text>();
        graphicProps(t, p);
        t.text = p.value("text", std::string{});
        t.fontSize = p.value("fontSize", 14);
        t.font = p.value("font", std::string{});
        // Exactly "Bold" selects bold; any other word gives Normal without an error.
        t.fontStyle = p.value("fontStyle", std::string{"Normal"}) == "Bold" ? FontStyle::Bold
                                                                            : FontStyle::Normal;
        if (p.contains("alignment")) {
            t.alignment = anchorNamed(p["alignment"].get<std::string>(), ctx, o);
        }
        t.wrap = p.value("wrap", true);
        if (p.contains("overflow")) {
            // "Overflow" is an accepted name but assigns nothing, so the text keeps the mode it
            // was constructed with, just as when the key is absent. Any other unknown word ends
            // the load.
            const std::string overflow = p["overflow"].get<std::string>();
            if (overflow == "Ellipsis") {
                t.overflow = TextOverflow::Ellipsis;
            } else if (overflow == "KeepEnd") {
                t.overflow = TextOverflow::KeepEnd;
            } else if (overflow != "Overflow") {
                throw LoadError(ctx.file(), o.name(), "unknown text overflow '" + overflow + "'");
            }
        }
    });
    r.add("Button", [](SceneObject& o, const json& p, LoadContext& ctx) {
        auto& b = o.addComponent<Button>();
        b.interactable = p.value("interactable", true);
        b.cancel = p.value("cancel", false);
        b.submit = p.value("submit", false);
        if (p.contains("onClick")) {
            for (const auto& binding : p["onClick"]) {
                // Taken before the push, so it is the position of the new entry: 0 for the first
                // binding, 1 for the second. The callback below keeps this index and not a
                // reference to the entry, because later pushes may move the vector's storage.
                const std::size_t index = b.onClick.size();
                std::string handler = binding.at("handler").get<std::string>();
                // The entry goes in with an empty target, which keeps the bindings in file order;
                // the target is filled in when the path is resolved.
                b.onClick.push_back({ObjectRef(), handler});
                // The callback runs after this factory has returned. Handler, index and file name
                // are therefore copied into it, while the button and its owner are held by
                // reference and must still exist when the paths are resolved. A binding without
                // "target" or "handler" throws here at once, through at().
                ctx.wire(o, binding.at("target").get<std::string>(),
                         [&b, &o, index, handler, file = ctx.file()](SceneObject& target) {
                             // A binding that cannot work is found at load, not at the click.
                             if (!hasHandler(target, handler)) {
                                 throw LoadError(file, o.name(),
                                                 "no handler '" + handler + "' on \"" +
                                                     target.name() + "\"");
                             }
                             b.onClick[index].target = target.ref();
                         });
            }
        }
    });
    r.add("InputField", [](SceneObject& o, const json& p, LoadContext&) {
        auto& f = o.addComponent<InputField>();
        f.text = p.value("text", std::string{});
        f.characterLimit = p.value("characterLimit", 0);
        f.interactable = p.value("interactable", true);
    });
    r.add("ScrollRect", [](SceneObject& o, const json& p, LoadContext&) {
        auto& s = o.addComponent<ScrollRect>();
        s.wheelStep = p.value("wheelStep", 60.0f);
    });
    r.add("VerticalLayoutGroup", [](SceneObject& o, const json& p, LoadContext&) {
        auto& g = o.addComponent<VerticalLayoutGroup>();
        g.spacing = p.value("spacing", 4.0f);
        // The order is top, bottom, left, right: [8, 6, 12, 16] gives top 8, bottom 6, left 12 and
        // right 16. An array with fewer than four entries throws from at(); without the key the
        // group's own padding stays.
        if (p.contains("padding")) {
            const auto& pad = p["padding"];
            g.paddingTop = pad.at(0).get<float>();
            g.paddingBottom = pad.at(1).get<float>();
            g.paddingLeft = pad.at(2).get<float>();
            g.paddingRight = pad.at(3).get<float>();
        }
        g.fitHeight = p.value("fitHeight", true);
    });
    r.add("RectMask2D",
          [](SceneObject& o, const json&, LoadContext&) { o.addComponent<RectMask2D>(); });
    r.add("Animation", [](SceneObject& o, const json& p, LoadContext& ctx) {
        auto& a = o.addComponent<Animation>();
        // Without "clips" this loops over an empty array, and the component is left with no clips.
        for (const auto& path : p.value("clips", json::array())) {
            const auto clipPath = path.get<std::string>();
            auto clip = ctx.resources().animation(clipPath);
            // A missing clip ends the load, whereas a missing sprite is only logged.
            if (!clip) {
                throw LoadError(ctx.file(), o.name(), "missing animation clip '" + clipPath + "'");
            }
            // The clip's own name wins. Without one, the last part of the path is used: in
            // "Anim/Chest/Open" the last slash is at 10, so the name starts at 11 and is "Open". A
            // path with no slash is used whole.
            const auto slash = clipPath.rfind('/');
            const std::string name =
                clip->name.empty() ? clipPath.substr(slash == std::string::npos ? 0 : slash + 1)
                                   : clip->name;
            // Clips are keyed by name, so a later clip with the same name replaces the earlier
            // one.
            a.clips[name] = clip;
        }
        // Without "default", the entry the map yields first is used, which need not be the first
        // one listed in the file. The empty check keeps begin() from being dereferenced when there
        // are no clips.
        a.defaultClip =
            p.value("default", a.clips.empty() ? std::string{} : a.clips.begin()->first);
        a.playAutomatically = p.value("playAutomatically", false);
    });
    r.add("AudioSource", [](SceneObject& o, const json& p, LoadContext& ctx) {
        auto& s = o.addComponent<AudioSource>();
        if (p.contains("clip")) {
            s.clip = ctx.resources().audio(p["clip"].get<std::string>());
        }
        s.loop = p.value("loop", false);
        s.playOnAwake = p.value("playOnAwake", false);
        s.volume = p.value("volume", 1.0f);
    });
}

} // namespace engine
