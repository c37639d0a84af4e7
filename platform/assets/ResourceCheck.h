#pragma once
// Proof, before something is paid for or started, that a scene or template file and everything
// it names will load: every template (followed into its own file), picture, sound and animation
// clip, however deep.

#include <string_view>

namespace engine {

class Resources;

// Throws LoadError naming the file and the resource that does not load. `path` is a scene or
// template ("Scenes/MillionLottery", "Prefabs/AmountP").
void requireLoadable(Resources& resources, std::string_view path);

// Throws LoadError when the picture does not load.
void requirePicture(Resources& resources, std::string_view path);

} // namespace engine
