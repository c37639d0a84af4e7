#pragma once
// The advertising banner as a piece of the current scene's UI: a canvas of its own above the
// game's holding the banner picture as a button. Being UI, it takes the taps on it (nothing
// beneath is pressed or scratched through it) and its press does what the game asks. It keeps
// the package's own proportions, full screen width; a middle banner goes where the scene marks
// a slot for it ("AdSlotMiddle"), else to the middle of the screen. While a panel covers the
// whole screen the banner is off it, so nothing the player opened lies under it; the keyboard's
// focus ring passes it by.

#include "platform/core/Math.h"

#include <functional>
#include <optional>

namespace engine {

class Advertising;
class SceneHost;

class BannerView {
public:
    static constexpr const char* ROOT_NAME = "AdBanner";
    static constexpr const char* PICTURE_NAME = "AdBannerPicture";
    static constexpr const char* MIDDLE_SLOT_NAME = "AdSlotMiddle";
    static constexpr int SORTING_ORDER = 900; // above the game, below the social dialogs

    BannerView(SceneHost& host, const Advertising& ads);

    // What a press on the banner does (nothing when unset).
    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // While this says so the banner is kept off the screen (a dialog covers the game).
    void setSuppressed(std::function<bool()> suppressed) { suppressed_ = std::move(suppressed); }

    // Brings the current scene's banner in line with the package: made on first need, placed,
    // shown or hidden. Run before input is handled and again before drawing.
    void sync();

    // Where the banner lies on the screen (pixels, origin bottom-left), when it is shown.
    std::optional<Rect> shownRect() const;

private:
    SceneHost& host_;
    const Advertising& ads_;
    std::function<void()> onClick_;
    std::function<bool()> suppressed_;
};

} // namespace engine
