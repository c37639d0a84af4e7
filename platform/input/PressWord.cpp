/*
 * Picks between two wordings by whether the last press came from a finger.
 */
#include "platform/input/PressWord.h"

#include "platform/input/Input.h"

namespace engine {

std::string pressWord(const Input& input, bool capital) {
    if (input.touchInUse()) {
        return capital ? "Tap" : "tap";
    }
    return capital ? "Press" : "press";
}

} // namespace engine
