#pragma once
// Builds scene objects from scene and template files (JSON under assets/).
//
// A file holds {"objects": [ ... ]} (a template holds exactly one root object). An object:
//   {"name": "Panel", "tag": "Amounts", "active": true,
//    "position": [x, y, z], "scale": [x, y], "rotation": degrees,
//    "rect": {"anchorMin": [..], "anchorMax": [..], "anchoredPosition": [..], "sizeDelta": [..],
//    "pivot": [..]}, "components": [{"type": "Image", ...}, {"type": "Amount", "fields": {"Cover":
//    "Cover", "id": 1}}], "children": [ ... ]}
// or an instance of a template: {"template": "Prefabs/AmountP", "name": ..., "position": ...,
// "active": ...}. Any fault is a LoadError naming the file and the object; a failed file adds
// nothing.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Resources;
class ComponentRegistry;
class LoadContext;
class Scene;
class SceneObject;

class SceneLoader {
public:
    SceneLoader(Resources& resources, ComponentRegistry& registry)
        : resources_(resources), registry_(registry) {}

    // Adds every object of the scene file to `scene`, then wakes their scripts.
    void populate(Scene& scene, std::string_view scenePath);
    // Reads the file and checks its shape without building anything.
    void validate(std::string_view path);
    // A copy of a template's root object (with its children) as a root or child of `parent`.
    SceneObject& instantiate(Scene& scene, std::string_view templatePath, SceneObject* parent);

private:
    SceneObject& build(Scene& scene, const nlohmann::json& j, SceneObject* parent, LoadContext& ctx,
                       int depth);
    SceneObject& buildInstance(Scene& scene, const nlohmann::json& j, SceneObject* parent,
                               LoadContext& ctx, int depth);
    SceneObject& buildObject(Scene& scene, const nlohmann::json& j, SceneObject* parent,
                             LoadContext& ctx, int depth);
    void addComponents(SceneObject& o, const std::string& name, const nlohmann::json& j,
                       LoadContext& ctx);
    void resolve(Scene& scene, SceneObject* root, LoadContext& ctx);
    // A template file, parsed once while the file stays as it was: a list of a hundred rows
    // instantiates the same file a hundred times in one frame.
    std::shared_ptr<const nlohmann::json> templateFile(const std::string& path);

    struct ParsedFile {
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        std::shared_ptr<const nlohmann::json> json;
    };
    Resources& resources_;
    ComponentRegistry& registry_;
    std::unordered_map<std::string, ParsedFile> templates_;
};

} // namespace engine
