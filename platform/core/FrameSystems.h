#pragma once
// The per-frame systems the engine runs over the scene, in order, after the frame's input and
// before its end-of-frame removals. Each platform folder adds its own (the UI folder its events,
// the scripts their hooks and routines, the animation folder its clips), the game or a test may
// add more, placed by name.
//
// A system runs inside the frame's busy scene: it may create and destroy objects (removal waits
// for the end of the frame) and ask for a scene load (applied after the frame), but must not
// replace the scene itself, add or remove systems, or sleep. Whatever it throws is logged with
// its name and ends only that system's turn; the next system runs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
struct Time;

class FrameSystems {
public:
    using Step = std::function<void(Scene& scene, const Time& time)>;

    // Adds a system after every other.
    void add(std::string name, Step step);
    // Adds a system right before or after the one named `anchor`; std::logic_error when there
    // is none of that name, or already one named `name`.
    void addBefore(std::string_view anchor, std::string name, Step step);
    void addAfter(std::string_view anchor, std::string name, Step step);

    // Runs every system once, in order.
    void run(Scene& scene, const Time& time) const;
    std::vector<std::string> names() const;

private:
    struct System {
        std::string name;
        Step step;
    };
    void insert(std::size_t at, std::string name, Step step);
    std::size_t indexOf(std::string_view anchor) const;

    std::vector<System> systems_;
};

} // namespace engine
