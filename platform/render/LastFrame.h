#pragma once
// The look of the scene that a scene change has just ended, kept for the new scene to fade out
// over itself: the change shows as a cross-fade while the new scene takes input from its first
// frame. Empty when nothing draws (a run without a renderer) or the picture could not be made.

#include "platform/render/Texture.h"

#include <memory>
#include <utility>

namespace engine {

class LastFrame {
public:
    void keep(std::shared_ptr<Texture> picture) { picture_ = std::move(picture); }
    // The kept picture, handed over once: a later scene never fades out a look not its own.
    std::shared_ptr<Texture> take() { return std::exchange(picture_, nullptr); }

private:
    std::shared_ptr<Texture> picture_;
};

} // namespace engine
