#pragma once
// One component entry of a scene or template file as its factory reads it. Every property the
// factory asks about is noted; the loader makes any property it never asked about a load error,
// so a misspelt or stale property is found at load instead of silently doing nothing.

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class ComponentProps {
public:
    // `entry` must outlive this; its "type" counts as read.
    explicit ComponentProps(const nlohmann::json& entry);

    bool contains(std::string_view key) const;
    // The property's value; a missing one throws nlohmann's error (the loader names the file).
    const nlohmann::json& operator[](std::string_view key) const;
    template <class T> T value(std::string_view key, T fallback) const {
        note(key);
        const auto it = entry_.find(key);
        return it == entry_.end() ? fallback : it->template get<T>();
    }
    std::string value(std::string_view key, const char* fallback) const {
        return value<std::string>(key, fallback);
    }
    // The first property nothing asked about (by name).
    std::optional<std::string> unread() const;

private:
    void note(std::string_view key) const;

    const nlohmann::json& entry_;
    mutable std::set<std::string, std::less<>> read_;
};

} // namespace engine
