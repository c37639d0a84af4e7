#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// How far ahead the two frames' orders are searched for a draw that moved in the order (a
// panel's rows added before the rest); past it the draws count as changed, which only costs
// pixels redrawn.
constexpr std::size_t LOOK_AHEAD = 48;
// More boxes than this are drawn as the one box around them all.
constexpr std::size_t MOST_BOXES = 64;
// Each box is a pass of its own (a clip, a fill, the draws that reach it); two boxes whose
// joint box adds fewer pixels than this are drawn as one. Measured on a software GL (the home
// screen's confetti drawn over a window's canvas): 0 to 2000 spend the same, 12000 about 15 %
// more, 60000 nearly twice as much.
constexpr long long PASS_PIXELS = 2000;

// Merges boxes that overlap, or lie so close that one pass over both costs less, until none do.
void mergeOverlapping(std::vector<PixelBox>& boxes) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const long long added =
                    boxes[i].united(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (boxes[i].intersects(boxes[j]) || added < PASS_PIXELS) {
                    boxes[i] = boxes[i].united(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    if (boxes.size() > MOST_BOXES) {
        PixelBox all = boxes.front();
        for (const PixelBox& b : boxes) {
            all = all.united(b);
        }
        boxes.assign(1, all);
    }
}

// Where `look` comes next in `in` from `from`, within LOOK_AHEAD; `end` when it does not.
std::size_t findAhead(const std::vector<DrawLook>& in, std::size_t from, std::size_t end,
                      const DrawLook& look) {
    const std::size_t last = std::min(end, from + LOOK_AHEAD);
    for (std::size_t k = from; k < last; ++k) {
        if (in[k] == look) {
            return k;
        }
    }
    return end;
}

// Pairs the draws of two frames that are equal and in the same order: calls `paired(i, j)` for
// before[i] paired with now[j], and `unpaired` with each draw that has no partner: (false, i)
// for before[i], (true, j) for now[j].
template <typename Paired, typename Unpaired>
void alignDraws(const std::vector<DrawLook>& before, const std::vector<DrawLook>& now,
                Paired paired, Unpaired unpaired) {
    std::size_t lo = 0;
    while (lo < before.size() && lo < now.size() && before[lo] == now[lo]) {
        paired(lo, lo);
        ++lo;
    }
    std::size_t endBefore = before.size();
    std::size_t endNow = now.size();
    while (endBefore > lo && endNow > lo && before[endBefore - 1] == now[endNow - 1]) {
        --endBefore;
        --endNow;
        paired(endBefore, endNow);
    }
    std::size_t i = lo;
    std::size_t j = lo;
    while (i < endBefore && j < endNow) {
        if (before[i] == now[j]) {
            paired(i++, j++);
            continue;
        }
        const std::size_t inBefore = findAhead(before, i + 1, endBefore, now[j]);
        const std::size_t inNow = findAhead(now, j + 1, endNow, before[i]);
        if (inBefore != endBefore && (inNow == endNow || inBefore - i <= inNow - j)) {
            for (; i < inBefore; ++i) {
                unpaired(false, i);
            }
        } else if (inNow != endNow) {
            for (; j < inNow; ++j) {
                unpaired(true, j);
            }
        } else {
            unpaired(false, i++);
            unpaired(true, j++);
        }
    }
    for (; i < endBefore; ++i) {
        unpaired(false, i);
    }
    for (; j < endNow; ++j) {
        unpaired(true, j);
    }
}

} // namespace

PixelBox PixelBox::united(const PixelBox& o) const {
    if (empty()) {
        return o;
    }
    if (o.empty()) {
        return *this;
    }
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::intersected(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelBox reachOf(Rect screen, float degrees, float viewHeight, const std::optional<PixelBox>& clip,
                 int margin) {
    const float top = viewHeight - (screen.y + screen.height);
    float halfW = screen.width * 0.5f;
    float halfH = screen.height * 0.5f;
    if (degrees != 0.0f) {
        // The turned rectangle's bounding box.
        const float rad = degrees * 3.14159265f / 180.0f;
        const float c = std::fabs(std::cos(rad));
        const float s = std::fabs(std::sin(rad));
        const float w = halfW * c + halfH * s;
        const float h = halfW * s + halfH * c;
        halfW = w;
        halfH = h;
    }
    const float cx = screen.x + screen.width * 0.5f;
    const float cy = top + screen.height * 0.5f;
    PixelBox box{static_cast<int>(std::floor(cx - halfW)) - margin,
                 static_cast<int>(std::floor(cy - halfH)) - margin,
                 static_cast<int>(std::ceil(cx + halfW)) + margin,
                 static_cast<int>(std::ceil(cy + halfH)) + margin};
    if (clip) {
        box = box.intersected(*clip);
    }
    return box.empty() ? PixelBox{} : box;
}

std::vector<std::size_t> partnersIn(const std::vector<DrawLook>& before,
                                    const std::vector<DrawLook>& now) {
    std::vector<std::size_t> partners(now.size(), NO_PARTNER);
    alignDraws(
        before, now, [&](std::size_t i, std::size_t j) { partners[j] = i; },
        [](bool, std::size_t) {});
    return partners;
}

std::vector<PixelBox> damageBetween(const std::vector<DrawLook>& before,
                                    const std::vector<DrawLook>& now) {
    // A pixel's colour follows from the draws that reach it, in order. Draws paired with an
    // equal one in the other frame, in the same order, leave every pixel that no unpaired draw
    // reaches as it was.
    std::vector<PixelBox> boxes;
    alignDraws(
        before, now, [](std::size_t, std::size_t) {},
        [&](bool inNow, std::size_t k) {
            const DrawLook& look = inNow ? now[k] : before[k];
            if (!look.reach.empty()) {
                boxes.push_back(look.reach);
            }
        });
    mergeOverlapping(boxes);
    if (boxes.empty()) {
        return boxes;
    }
    // A box that cuts through a clip takes it whole: a clip cut by a box rounds to output
    // pixels differently from the clip alone at a scale that is not whole. So with uncut draws.
    std::vector<PixelBox> clips;
    const auto keepWhole = [&](const PixelBox& box) {
        if (!box.empty() && std::find(clips.begin(), clips.end(), box) == clips.end()) {
            clips.push_back(box);
        }
    };
    for (const DrawLook& look : now) {
        if (look.clip) {
            keepWhole(*look.clip);
        }
        if (look.uncut) {
            keepWhole(look.reach);
        }
    }
    bool grew = !clips.empty();
    while (grew) {
        grew = false;
        for (PixelBox& box : boxes) {
            for (const PixelBox& clip : clips) {
                if (box.intersects(clip) && !box.contains(clip)) {
                    box = box.united(clip);
                    grew = true;
                }
            }
        }
        mergeOverlapping(boxes);
    }
    return boxes;
}

} // namespace engine
