#pragma once
// The engine's services by type (the device, the audio system, the resources...), so a part of
// the engine reaches the one service it needs without knowing what runs the scene. The services
// are owned elsewhere and outlive every scene.

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Services {
public:
    template <class T> void provide(T& service) { entries_[std::type_index(typeid(T))] = &service; }

    // Throws std::logic_error when no such service was provided.
    template <class T> T& get() const {
        const auto it = entries_.find(std::type_index(typeid(T)));
        if (it == entries_.end()) {
            throw std::logic_error(std::string("no service of type ") + typeid(T).name());
        }
        return *static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> entries_;
};

} // namespace engine
