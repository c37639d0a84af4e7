/*
 * Works out window sizes in whole numbers from the view's proportions: a percentage of the usable
 * area sets the first size, and the readable minimum overrides it.
 */
#include "platform/backend/WindowGeometry.h"

#include <algorithm>

namespace engine {

PixelRect minimumWindowSize(int viewWidth, int viewHeight) {
    const auto scaled = [](int side) {
        // Rounds up: a side of 100 gives (1100 + 15) / 16 = 69, not 68.
        return std::max(1, (side * READABLE_TEXT_PIXELS + SMALLEST_LABEL_SIZE - 1) /
                               SMALLEST_LABEL_SIZE);
    };
    return {0, 0, scaled(viewWidth), scaled(viewHeight)};
}

PixelRect firstWindowRect(PixelRect usable, int viewWidth, int viewHeight) {
    int height = usable.height * FIRST_WINDOW_PERCENT / 100;
    int width = height * viewWidth / viewHeight;
    const int widest = usable.width * FIRST_WINDOW_PERCENT / 100;
    if (width > widest) {
        width = widest;
        height = width * viewHeight / viewWidth;
    }
    const PixelRect least = minimumWindowSize(viewWidth, viewHeight);
    PixelRect r;
    r.width = std::max(least.width, width);
    r.height = std::max(least.height, height);
    // When the minimum exceeds the usable area, this offset is negative and the window overhangs
    // both sides.
    r.x = usable.x + (usable.width - r.width) / 2;
    r.y = usable.y + (usable.height - r.height) / 2;
    return r;
}

} // namespace engine
