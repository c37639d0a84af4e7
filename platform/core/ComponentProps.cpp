/*
 * Wraps one JSON entry and records each key passed to its lookups, so that unread can afterwards
 * name a property no lookup asked for.
 */
#include "platform/core/ComponentProps.h"

namespace engine {

ComponentProps::ComponentProps(const nlohmann::json& entry) : entry_(entry) {
    note("type");
}

void ComponentProps::note(std::string_view key) const {
    if (read_.find(key) == read_.end()) {
        read_.emplace(key);
    }
}

// An absent key is noted too: asking is what counts, not finding.
bool ComponentProps::contains(std::string_view key) const {
    note(key);
    return entry_.contains(key);
}

const nlohmann::json& ComponentProps::operator[](std::string_view key) const {
    note(key);
    return entry_.at(key);
}

std::optional<std::string> ComponentProps::unread() const {
    if (!entry_.is_object()) {
        return std::nullopt;
    }
    for (const auto& [key, value] : entry_.items()) {
        if (read_.find(key) == read_.end()) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace engine
