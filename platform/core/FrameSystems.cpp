/*
 * Keeps the systems in one vector whose order is the running order. Every way of adding ends in
 * insert, which refuses a name already present, so an anchor names at most one system.
 */
#include "platform/core/FrameSystems.h"

#include "platform/core/ErrorGuard.h"

#include <stdexcept>

namespace engine {

void FrameSystems::insert(std::size_t at, std::string name, Step step) {
    for (const System& s : systems_) {
        if (s.name == name) {
            throw std::logic_error("a frame system named '" + name + "' exists already");
        }
    }
    systems_.insert(systems_.begin() + static_cast<std::ptrdiff_t>(at),
                    System{std::move(name), std::move(step)});
}

std::size_t FrameSystems::indexOf(std::string_view anchor) const {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].name == anchor) {
            return i;
        }
    }
    throw std::logic_error("no frame system named '" + std::string(anchor) + "'");
}

void FrameSystems::add(std::string name, Step step) {
    insert(systems_.size(), std::move(name), std::move(step));
}

void FrameSystems::addBefore(std::string_view anchor, std::string name, Step step) {
    // With systems A and B, anchor B is index 1: the new system takes index 1 and B moves to 2.
    insert(indexOf(anchor), std::move(name), std::move(step));
}

void FrameSystems::addAfter(std::string_view anchor, std::string name, Step step) {
    // After the last system this equals the vector's size, which insert accepts as the end.
    insert(indexOf(anchor) + 1, std::move(name), std::move(step));
}

void FrameSystems::run(Scene& scene, const Time& time) const {
    // Walks the vector itself, so a step that changed the list would invalidate the loop.
    for (const System& s : systems_) {
        guardedCall(s.name, [&] { s.step(scene, time); });
    }
}

std::vector<std::string> FrameSystems::names() const {
    std::vector<std::string> n;
    n.reserve(systems_.size());
    for (const System& s : systems_) {
        n.push_back(s.name);
    }
    return n;
}

} // namespace engine
