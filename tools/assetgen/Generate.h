#pragma once

#include "AppIcon.h"
#include "PngFile.h"
#include "Slices.h"
#include "Sounds.h"
#include "TicketCard.h"
#include "UiArt.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Writes files under the output folder and remembers what it wrote, relative to it.
class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

    void png(const std::string& resource, const Image& img, const std::string& slices = {}) {
        savePng(img, root_ / (resource + ".png"), slices);
        written_.push_back(resource + ".png");
    }
    void wav(const std::string& resource, const Clip& clip) {
        saveWav(clip, root_ / (resource + ".wav"));
        written_.push_back(resource + ".wav");
    }
    const std::vector<std::string>& written() const { return written_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> written_;
};

// Written at the size of a cell on screen, from the art drawn at `density`.
inline Image cellPicture(const Image& designed) {
    const int size = CELL_ON_SCREEN * designed.density();
    return resampled(designed, size, size);
}

// A kind's pictures, named as its catalogue names them, each at the size it is drawn. The card
// fills the screen and is laid over the camera's background, so it is opaque. The card and the
// pictures under the covers also come as "@2x" twins for HiDPI screens; the covers do not: their
// pixels are the grid the scratching is counted on, the same on every screen.
inline void generateTicketKind(AssetWriter& out, Typesetter& ts, const TicketTheme& theme) {
    const TicketKind& kind = *theme.kind;
    for (const int density : {1, 2}) {
        const std::string twin = density == 1 ? "" : "@2x";
        out.png(pictureResource(kind, "background") + twin,
                flattened(resampled(ticketBackground(ts, theme, density),
                                    TICKET_ON_SCREEN_WIDTH * density,
                                    TICKET_ON_SCREEN_HEIGHT * density),
                          TICKET_BACKDROP));
        for (const PrizeRow& row : kind.prizeRows) {
            out.png(pictureResource(kind, row.pictureName) + twin,
                    cellPicture(numberPicture(ts, row.amount, density)));
        }
        out.png(nothingPictureResource(kind) + twin, cellPicture(nothingPicture(ts, density)));
    }
    out.png(bonusCoverResource(kind), cellPicture(bonusCover(ts, theme.seed)));
    for (int i = 1; i <= kind.totalNumbers; ++i) {
        out.png(coverResource(kind, i),
                cellPicture(coverPicture(ts, theme.goldFoil, theme.seed, i)));
    }
}

// UI art, written at the size it is drawn and as a twin "@2x" at twice that for HiDPI screens.
template <class Make> void uiPicture(AssetWriter& out, const std::string& resource, Make make) {
    out.png(resource, make(1));
    out.png(resource + "@2x", make(2));
}

// A UI picture by name, drawn at a density.
struct UiPictureMaker {
    std::string resource;
    std::function<Image(int)> make;
};

// The buttons and panels: written as their slices where they repeat a column long enough.
inline std::vector<UiPictureMaker> wideUiPictures() {
    const auto button = [](const char* resource, int width, int height, float radius,
                           ButtonColours colours) {
        return UiPictureMaker{
            resource, [=](int d) { return assetgen::button(width, height, radius, colours, d); }};
    };
    const auto panel = [](const char* resource, int width, int height, bool solid = false) {
        return UiPictureMaker{resource,
                              [=](int d) { return assetgen::panel(width, height, d, solid); }};
    };
    return {
        button("Sprites/UI/button", 360, 84, 30.0f, orangeButton()),
        button("Sprites/UI/buttonGreen", 360, 84, 30.0f, greenButton()),
        button("Sprites/UI/buttonBlue", 360, 84, 30.0f, blueButton()),
        button("Sprites/UI/buttonSmall", 160, 64, 24.0f, orangeButton()),
        button("Sprites/UI/buttonRound", 64, 64, 30.0f, redButton()),
        // The home screen's two ticket buttons, at the size they are drawn: the screen players
        // see most is copied unscaled.
        button("Sprites/UI/buttonTicket", 470, 124, 34.0f, orangeButton()),
        button("Sprites/UI/buttonTicketBlue", 470, 124, 34.0f, blueButton()),
        panel("Sprites/UI/panel", 480, 640),
        panel("Sprites/UI/panelWide", 500, 300),
        panel("Sprites/UI/panelWin", 500, 420),
        // The ticket's intro panel lies over the card's print: solid, so none shows through.
        panel("Sprites/UI/panelInfo", 500, 392, true),
    };
}

// A wide UI picture and its twin, each written as its slices where both repeat one column
// long enough (see Slices.h), at the same design columns so the twin stays the 1x one, finer.
template <class Make>
void slicedUiPicture(AssetWriter& out, const std::string& resource, Make make) {
    const Image one = make(1);
    const Image twin = make(2);
    const RepeatedRun run = commonRun(longestRepeatedRun(one), longestRepeatedRun(twin));
    if (run.length() < SLICE_AT_LEAST) {
        out.png(resource, one);
        out.png(resource + "@2x", twin);
        return;
    }
    const SlicedPicture sliced = slicedAt(one, run);
    out.png(resource, sliced.stored, sliced.slices);
    const SlicedPicture slicedTwin = slicedAt(twin, run);
    out.png(resource + "@2x", slicedTwin.stored, slicedTwin.slices);
}

// Every picture and sound the game loads, written under outDir; returns the files written.
inline std::vector<std::string> generateAll(const std::filesystem::path& outDir,
                                            const std::filesystem::path& fontsDir) {
    Typesetter ts((fontsDir / "DejaVuSans-Bold.ttf").string(),
                  (fontsDir / "DejaVuSans.ttf").string());
    AssetWriter out(outDir);
    generateTicketKind(out, ts, millionTheme());
    generateTicketKind(out, ts, halfMillionTheme());
    out.png("Sprites/cover1", coverPicture(ts, false, 0x3C33u, 1));
    out.png("Sprites/200", numberPicture(ts, 200));
    uiPicture(out, "Sprites/UI/loadingCircle", [](int d) { return loadingCircle(d); });
    for (const UiPictureMaker& picture : wideUiPictures()) {
        slicedUiPicture(out, picture.resource, picture.make);
    }
    // The home screen's coins at the size they are drawn.
    for (const int size : {76, 48, 32}) {
        uiPicture(out, "Sprites/UI/coin" + std::to_string(size),
                  [size](int d) { return coinIcon(size, d); });
    }
    out.png("Sprites/UI/dim", dim()); // one flat colour: nothing to sharpen
    uiPicture(out, "Sprites/UI/coin", [](int d) { return coinIcon(64, d); });
    uiPicture(out, "Sprites/UI/logo", [&ts](int d) { return logo(ts, d); });
    uiPicture(out, "Sprites/UI/star", [](int d) { return starIcon(d); });
    out.png("Sprites/UI/winGlow", winGlow());
    uiPicture(out, "Sprites/Home/background", [](int d) { return homeBackground(d); });
    uiPicture(out, "Sprites/Ads/bannerMillion",
              [&ts](int d) { return adBanner(ts, millionTheme(), d); });
    uiPicture(out, "Sprites/Ads/bannerHalfMillion",
              [&ts](int d) { return adBanner(ts, halfMillionTheme(), d); });
    for (const int size : APP_ICON_SIZES) {
        out.png("Icons/icon" + std::to_string(size), appIcon(size));
    }
    for (const auto& [name, clip] : allSounds()) {
        out.wav("Sounds/" + name, clip);
    }
    return out.written();
}

} // namespace assetgen
