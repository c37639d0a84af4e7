/*
 * Builds scene objects from JSON scene and template files. Both entry points lead to build, which
 * sends an entry with a "template" key to buildInstance and any other to buildObject; these call
 * build again for template roots and children. Each file gets its own load context, where
 * references by path wait as pending until resolve runs, once that file's objects exist. Objects
 * are added to the scene as they are built, so every level that fails discards what it made and
 * throws on. Parsed templates are kept between calls and checked against the file on disk.
 */
#include "platform/assets/SceneLoader.h"

#include "platform/assets/ResourceLoadContext.h"
#include "platform/assets/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/LoadError.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"

#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Depth grows by one per child and one per template root. A template whose child is an instance of
// itself therefore gains two levels a round, and is stopped on reaching 33; depth 32 is still
// built.
constexpr int MAX_DEPTH = 32;

// The result points into `file`, so the caller must keep that document alive while using it.
const json& objectsOf(const json& file, const std::string& path) {
    if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
        throw LoadError(path, "", "expected {\"objects\": [...]}");
    }
    return file["objects"];
}

// What `key` holds, by reference (json::value would copy it, and "children" holds the whole
// subtree: every level of a deep canvas copied everything under it); an empty array when the
// key is absent.
const json& listAt(const json& j, const char* key) {
    // Static because a reference to it is returned and must outlive the call.
    static const json NONE = json::array();
    const auto it = j.find(key);
    return it != j.end() ? *it : NONE;
}

// Writes only the keys present, so an instance that gives just "position" keeps its template's
// scale and rotation. A scale of 2 by 3 is stored as {2, 3, 1}.
void placement(SceneObject& o, const json& j) {
    Transform& t = o.transform();
    if (j.contains("position")) {
        const Vec3 p = readVec3(j["position"]);
        t.localPosition = p;
    }
    if (j.contains("scale")) {
        const Vec2 s = readVec2(j["scale"]);
        t.localScale = {s.x, s.y, 1.0f};
    }
    if (j.contains("rotation")) {
        t.localRotationZ = j["rotation"].get<float>();
    }
}

void rectProps(RectTransform& r, const json& j) {
    if (j.contains("anchorMin")) {
        r.anchorMin = readVec2(j["anchorMin"]);
    }
    if (j.contains("anchorMax")) {
        r.anchorMax = readVec2(j["anchorMax"]);
    }
    if (j.contains("anchoredPosition")) {
        r.anchoredPosition = readVec2(j["anchoredPosition"]);
    }
    if (j.contains("sizeDelta")) {
        r.sizeDelta = readVec2(j["sizeDelta"]);
    }
    if (j.contains("pivot")) {
        r.pivot = readVec2(j["pivot"]);
    }
    // Comes after the explicit keys, so whatever it sets wins over them.
    if (j.value("stretch", false)) {
        r.stretchToParent();
    }
}

} // namespace

// Checks that the file parses and has an "objects" array; the objects, components and templates
// inside are not looked at.
void SceneLoader::validate(std::string_view path) {
    objectsOf(resources_.json(path), std::string(path));
}

void SceneLoader::populate(Scene& scene, std::string_view scenePath) {
    const std::string path(scenePath);
    const json file = resources_.json(path);
    const json& objects = objectsOf(file, path);
    Scene::Batch batch(scene);
    ResourceLoadContext ctx(resources_, path);
    std::vector<ObjectRef> built;
    try {
        for (const json& o : objects) {
            built.push_back(build(scene, o, nullptr, ctx, 0).ref());
        }
        // Waits for the last root, so a path may name an object that comes later in the file.
        // Templates have settled their own references by now.
        resolve(scene, nullptr, ctx);
    } catch (...) {
        // A failed file adds nothing: the roots built before the fault go too.
        for (const ObjectRef& ref : built) {
            // The root that failed has already discarded itself and is not in `built`; this
            // removes the finished ones before it.
            if (SceneObject* o = ref.get()) {
                scene.discard(*o);
            }
        }
        throw;
    }
}

// Wraps the path in a one-key instance entry, so a template made from code takes the same route as
// one named in a scene file. `outer` serves only to name the file in errors: the template's
// references go to the context buildInstance makes.
SceneObject& SceneLoader::instantiate(Scene& scene, std::string_view templatePath,
                                      SceneObject* parent) {
    Scene::Batch batch(scene);
    ResourceLoadContext outer(resources_, std::string(templatePath));
    return build(scene, json{{"template", std::string(templatePath)}}, parent, outer, 0);
}

std::shared_ptr<const json> SceneLoader::templateFile(const std::string& path) {
    std::error_code failed;
    const auto file = resources_.resolve(path, ".json");
    // The time and size are read before the text. If the file changes in between, the newer text
    // is stored under the older stamp, and the next call sees a mismatch and reads again.
    const auto written =
        file ? std::filesystem::last_write_time(*file, failed) : std::filesystem::file_time_type{};
    // Skipped after a failed time lookup, since a successful size lookup would clear the error.
    const auto size = file && !failed ? std::filesystem::file_size(*file, failed) : 0;
    if (!file || failed) {
        templates_.erase(path);
        return std::make_shared<const json>(resources_.json(path)); // throws the reason
    }
    const auto it = templates_.find(path);
    // An unchanged time and size count as an unchanged file. The result is shared, so a caller
    // still building from a document keeps it even if its entry is replaced.
    if (it != templates_.end() && it->second.written == written && it->second.size == size) {
        return it->second.json;
    }
    auto parsed = std::make_shared<const json>(resources_.json(path));
    templates_.insert_or_assign(path, ParsedFile{written, size, parsed});
    return parsed;
}

SceneObject& SceneLoader::build(Scene& scene, const json& j, SceneObject* parent, LoadContext& ctx,
                                int depth) {
    if (depth > MAX_DEPTH) {
        throw LoadError(ctx.file(), "", "objects nest too deep (a template that contains itself?)");
    }
    if (!j.is_object()) {
        throw LoadError(ctx.file(), "", "every object must be a JSON object");
    }
    return j.contains("template") ? buildInstance(scene, j, parent, ctx, depth)
                                  : buildObject(scene, j, parent, ctx, depth);
}

// A template's root built in place of `j`, which may rename, tag, place and activate it.
SceneObject& SceneLoader::buildInstance(Scene& scene, const json& j, SceneObject* parent,
                                        LoadContext& ctx, int depth) {
    const std::string templatePath = j["template"].get<std::string>();
    std::shared_ptr<const json> found;
    try {
        found = templateFile(templatePath);
    } catch (const LoadError& e) {
        // Say which instance asked for it, not only which file is missing.
        const auto name = j.find("name");
        throw LoadError(ctx.file(),
                        name != j.end() && name->is_string() ? name->get<std::string>() : "",
                        "template '" + templatePath + "': " + e.what());
    }
    const json& file = *found;
    const json& objects = objectsOf(file, templatePath);
    if (objects.size() != 1) {
        throw LoadError(templatePath, "", "a template holds exactly one root object");
    }
    // A context of the template's own, so its errors name the template file and its references are
    // looked up from its own root.
    ResourceLoadContext own(resources_, templatePath);
    SceneObject& root = build(scene, objects[0], parent, own, depth + 1);
    try {
        // Runs before the overrides, while the root still has the name its template gave it.
        resolve(scene, &root, own);
        if (j.contains("name")) {
            root.setName(j["name"].get<std::string>());
        }
        if (j.contains("tag")) {
            root.setTag(j["tag"].get<std::string>());
        }
        placement(root, j);
        // Adjusts a rect the root already has; unlike in buildObject, "rect" here does not add
        // one.
        if (j.contains("rect") && root.rectTransform() != nullptr) {
            rectProps(*root.rectTransform(), j["rect"]);
        }
        // Without the key, the template's own active state stands.
        if (j.contains("active")) {
            root.setActive(j["active"].get<bool>());
        }
    } catch (const json::exception& e) {
        scene.discard(root);
        throw LoadError(ctx.file(), root.name(), e.what());
    } catch (...) {
        scene.discard(root);
        throw;
    }
    return root;
}

// Returns a complete object or throws after discarding it, so callers have no half-built object to
// remove.
SceneObject& SceneLoader::buildObject(Scene& scene, const json& j, SceneObject* parent,
                                      LoadContext& ctx, int depth) {
    const std::string name = j.value("name", std::string("GameObject"));
    SceneObject& o = scene.createObject(name, parent);
    try {
        if (j.contains("tag")) {
            o.setTag(j["tag"].get<std::string>());
        }
        placement(o, j);
        // A child of an object with a rect gets one too, even without a "rect" key, and so passes
        // it on to its own children.
        const bool underUi = parent != nullptr && parent->rectTransform() != nullptr;
        if (j.contains("rect") || underUi) {
            auto& rect = o.addComponent<RectTransform>();
            if (j.contains("rect")) {
                rectProps(rect, j["rect"]);
            }
        }
        // The rect is already in place for the components, but the children are not made yet, so a
        // path to a child can only be met later, in resolve.
        addComponents(o, name, j, ctx);
        for (const json& child : listAt(j, "children")) {
            build(scene, child, &o, ctx, depth + 1);
        }
        o.setActive(j.value("active", true));
    } catch (const json::exception& e) {
        scene.discard(o);
        throw LoadError(ctx.file(), name, e.what());
    } catch (...) {
        scene.discard(o);
        throw;
    }
    return o;
}

// Every component in `j`'s list, each of a registered type and with no property it does not read.
void SceneLoader::addComponents(SceneObject& o, const std::string& name, const json& j,
                                LoadContext& ctx) {
    for (const json& c : listAt(j, "components")) {
        const std::string type = c.at("type").get<std::string>();
        const auto* factory = registry_.find(type);
        if (factory == nullptr) {
            throw LoadError(ctx.file(), name, "unknown component type '" + type + "'");
        }
        const ComponentProps props(c);
        (*factory)(o, props, ctx);
        // Must follow the factory call, as it is the factory's reading that marks properties as
        // used. A misspelt key thus fails the load.
        if (const auto unread = props.unread()) {
            throw LoadError(ctx.file(), name, type + " has no property '" + *unread + "'");
        }
    }
}

// With a root, "." means the root itself, other paths are tried beneath it, and the whole scene is
// the fallback; with none, only the scene is searched. The owners must still exist, so this runs
// before any discard.
void SceneLoader::resolve(Scene& scene, SceneObject* root, LoadContext& ctx) {
    for (auto& p : ctx.pending()) {
        SceneObject* target = nullptr;
        if (root != nullptr) {
            target = p.path == "." ? root : root->findChild(p.path);
        }
        if (target == nullptr) {
            target = scene.findPath(p.path);
        }
        if (target == nullptr) {
            throw LoadError(ctx.file(), p.owner->name(), "no object at path '" + p.path + "'");
        }
        p.assign(*target);
    }
    // Emptied so that another resolve on this context would not assign the same references twice.
    ctx.pending().clear();
}

} // namespace engine
