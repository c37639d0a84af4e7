/*
 * Walks a JSON file and everything it names, loading each resource through Resources and throwing
 * at the first that fails. file() reads a document, value() searches it recursively and named()
 * acts on the keys that stand for resources, going back to file() for a template. The set of
 * visited paths lasts for one walk.
 */
#include "platform/assets/ResourceCheck.h"

#include "platform/assets/Resources.h"
#include "platform/core/LoadError.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace engine {
namespace {

constexpr int MAX_FILES = 200; // a template that names itself is caught by `seen`; this is a cap

class Walk {
public:
    explicit Walk(Resources& resources) : resources_(resources) {}

    void file(const std::string& path) {
        // The path is recorded before its contents are read, so templates that name each other (A,
        // B, then A again) end here.
        if (!seen_.insert(path).second) {
            return;
        }
        // The current file is already counted: the 200th passes and the 201st throws.
        if (static_cast<int>(seen_.size()) > MAX_FILES) {
            throw LoadError(path, "", "names more than " + std::to_string(MAX_FILES) + " files");
        }
        value(path, resources_.json(path)); // throws LoadError itself
    }

private:
    void value(const std::string& file, const nlohmann::json& j) {
        if (j.is_array()) {
            for (const auto& item : j) {
                value(file, item);
            }
            return;
        }
        if (!j.is_object()) {
            return;
        }
        for (const auto& [key, item] : j.items()) {
            // Only strings held under a key are looked at, since the key tells what kind of
            // resource the string names.
            if (item.is_string()) {
                named(file, key, item.get<std::string>());
            } else if (key == "clips" && item.is_array()) {
                for (const auto& clip : item) {
                    if (clip.is_string()) {
                        named(file, "animation", clip.get<std::string>());
                    }
                }
            } else {
                value(file, item);
            }
        }
    }

    void named(const std::string& file, const std::string& key, const std::string& path) {
        // Other keys are ignored, so ordinary text is never taken for a path. Note that "clip" is
        // a sound, while "clips" holds animations.
        if (key == "template") {
            file_(path);
        } else if (key == "sprite") {
            if (!resources_.texture(path)) {
                throw LoadError(file, "", "the picture \"" + path + "\" does not load");
            }
        } else if (key == "clip") {
            if (!resources_.audio(path)) {
                throw LoadError(file, "", "the sound \"" + path + "\" does not load");
            }
        } else if (key == "animation") {
            if (!resources_.animation(path)) {
                throw LoadError(file, "", "the animation clip \"" + path + "\" does not load");
            }
        }
    }
    // Inside named() the parameter `file` hides the method of that name; this forwards to it.
    void file_(const std::string& path) { file(path); }

    Resources& resources_;
    std::set<std::string> seen_;
};

} // namespace

void requireLoadable(Resources& resources, std::string_view path) {
    Walk(resources).file(std::string(path));
}

void requirePicture(Resources& resources, std::string_view path) {
    if (!resources.texture(path)) {
        throw LoadError(std::string(path), "", "the picture does not load");
    }
}

} // namespace engine
