/*
 * Keeps component factories by name and holds the helpers they use to read JSON. A script's
 * factory calls configureScript, which copies plain values from "fields" into the script at once
 * but queues object references through LoadContext::wire, because the objects they name may not
 * exist yet. The queued entries wait in pending() until the file is built.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/LoadError.h"
#include "platform/core/SceneObject.h"

namespace engine {

void LoadContext::wire(SceneObject& owner, std::string path,
                       std::function<void(SceneObject&)> assign) {
    // Only the owner's address is stored, so the owner must stay where it is until the entry is
    // used.
    pending_.push_back({&owner, std::move(path), std::move(assign)});
}

void ComponentRegistry::add(std::string typeName, Factory factory) {
    // Adding a name again replaces its earlier factory.
    factories_[std::move(typeName)] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::find(std::string_view typeName) const {
    const auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> n;
    for (const auto& [name, f] : factories_) {
        n.push_back(name);
    }
    return n;
}

void ComponentRegistry::configureScript(Script& script, const ComponentProps& props,
                                        LoadContext& ctx) {
    script.enabled = props.value("enabled", true);
    if (!props.contains("fields")) {
        return;
    }
    const nlohmann::json& fields = props["fields"];
    if (!fields.is_object()) {
        throw LoadError(ctx.file(), script.gameObject().name(), "\"fields\" must be an object");
    }
    for (const auto& item : fields.items()) {
        // Named, not bound: clang 14 cannot capture a structured binding in the lambda below.
        const std::string& name = item.key();
        const nlohmann::json& value = item.value();
        const auto field = script.fields().find(name);
        if (field == script.fields().end()) {
            throw LoadError(ctx.file(), script.gameObject().name(),
                            script.typeName() + " has no field '" + name + "'");
        }
        // Each field is held as a typed pointer, and that type decides how the JSON is read; a
        // value that cannot be converted to it throws.
        std::visit(
            [&](auto* target) {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, ObjectRef>) {
                    // The lambda keeps the raw pointer, so the script must still exist when the
                    // reference is resolved.
                    ctx.wire(script.gameObject(), value.get<std::string>(),
                             [target](SceneObject& o) { *target = o.ref(); });
                } else {
                    *target = value.get<T>();
                }
            },
            field->second);
    }
}

Vec2 readVec2(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}

Vec3 readVec3(const nlohmann::json& j) {
    // [1, 2] reads as (1, 2, 0), while fewer than two elements throw.
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.size() > 2 ? j.at(2).get<float>() : 0.0f};
}

Color readColor(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
            j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

} // namespace engine
