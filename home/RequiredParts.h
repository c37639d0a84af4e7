#pragma once
// The scene parts the home screen's handlers cannot do without. A missing one is a clear error
// (thrown, so the handler ends and the log names the part) instead of a silent no-op.

#include "platform/core/ObjectRef.h"

#include <string_view>

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine

// A handle to `object`, or an empty one for null.
engine::ObjectRef refTo(engine::SceneObject* object);

engine::SceneObject& requireObject(const engine::ObjectRef& object, std::string_view what);
engine::Text& requireText(const engine::ObjectRef& object, std::string_view what);
engine::Button& requireButton(const engine::ObjectRef& object, std::string_view what);
