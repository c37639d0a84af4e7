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

// A UI picture by name, drawn at a density, with the most middle columns its slices keep.
struct UiPictureMaker {
    std::string resource;
    std::function<Image(int)> make;
    int middle = SLICED_MIDDLE;
};

// The width and height a picture is drawn at, in screen units.
struct DrawnSize {
    int width = 0;
    int height = 0;
};

// The resource of a picture drawn at `size` besides its first: its name and the size
// ("Sprites/UI/buttonBlue400x76").
inline std::string sizedResource(const std::string& resource, DrawnSize size) {
    return resource + std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The buttons and panels, once for every size the scenes and the social network's dialogs draw
// them at: a picture copied at another size than its own is scaled in every copy, and SDL's
// software renderer can only draw such a copy whole, so a frame that changes a few pixels over
// it would draw all of it again. The first size keeps the plain name, each other one is named
// with its size. Written as their slices where they repeat a column long enough.
inline std::vector<UiPictureMaker> wideUiPictures() {
    std::vector<UiPictureMaker> pictures;
    const auto buttons = [&](const std::string& resource, std::vector<DrawnSize> sizes,
                             float radius, ButtonColours colours) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const DrawnSize s = sizes[i];
            pictures.push_back({i == 0 ? resource : sizedResource(resource, s), [=](int d) {
                                    return assetgen::button(s.width, s.height, radius, colours, d);
                                }});
        }
    };
    const auto panels = [&](const std::string& resource, std::vector<DrawnSize> sizes,
                            bool solid = false) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const DrawnSize s = sizes[i];
            pictures.push_back({i == 0 ? resource : sizedResource(resource, s),
                                [=](int d) { return assetgen::panel(s.width, s.height, d, solid); },
                                PANEL_MIDDLE});
        }
    };
    buttons("Sprites/UI/button", {{360, 84}, {300, 76}, {240, 70}}, 30.0f, orangeButton());
    buttons("Sprites/UI/buttonGreen",
            {{360, 84}, {400, 80}, {410, 80}, {300, 76}, {260, 62}, {200, 64}, {200, 72}}, 30.0f,
            greenButton());
    buttons(
        "Sprites/UI/buttonBlue",
        {{360, 84}, {400, 80}, {410, 80}, {400, 76}, {300, 76}, {260, 64}, {200, 64}, {200, 72}},
        30.0f, blueButton());
    buttons("Sprites/UI/buttonSmall", {{160, 64}, {110, 44}}, 24.0f, orangeButton());
    buttons("Sprites/UI/buttonRound", {{64, 64}}, 30.0f, redButton());
    // The home screen's two ticket buttons.
    buttons("Sprites/UI/buttonTicket", {{470, 124}}, 34.0f, orangeButton());
    buttons("Sprites/UI/buttonTicketBlue", {{470, 124}}, 34.0f, blueButton());
    panels("Sprites/UI/panel", {{480, 640},
                                {480, 620},
                                {480, 600},
                                {480, 580},
                                {480, 560},
                                {480, 380},
                                {504, 788},
                                {504, 800},
                                {480, 460},
                                {480, 700}});
    panels("Sprites/UI/panelWide", {{500, 380}});
    panels("Sprites/UI/panelWin", {{500, 420}});
    // The ticket's intro panel lies over the card's print: solid, so none shows through.
    panels("Sprites/UI/panelInfo", {{500, 392}}, true);
    return pictures;
}

// A wide UI picture and its twin, each written as its slices where both repeat one column
// long enough (see Slices.h), at the same design columns so the twin stays the 1x one, finer.
template <class Make>
void slicedUiPicture(AssetWriter& out, const std::string& resource, Make make,
                     int middle = SLICED_MIDDLE) {
    const Image one = make(1);
    const Image twin = make(2);
    const RepeatedRun run = commonRun(longestRepeatedRun(one), longestRepeatedRun(twin));
    if (run.length() < SLICE_AT_LEAST) {
        out.png(resource, one);
        out.png(resource + "@2x", twin);
        return;
    }
    const SlicedPicture sliced = slicedAt(one, run, middle);
    out.png(resource, sliced.stored, sliced.slices);
    const SlicedPicture slicedTwin = slicedAt(twin, run, middle);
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
    // The loading indicator at the size the ticket scenes draw it.
    uiPicture(out, "Sprites/UI/loadingCircle", [](int d) { return loadingCircle(120, d); });
    for (const UiPictureMaker& picture : wideUiPictures()) {
        slicedUiPicture(out, picture.resource, picture.make, picture.middle);
    }
    // The home screen's coins at the size they are drawn.
    for (const int size : {80, 76, 48, 32}) {
        uiPicture(out, "Sprites/UI/coin" + std::to_string(size),
                  [size](int d) { return coinIcon(size, d); });
    }
    out.png("Sprites/UI/dim", dim()); // one flat colour: nothing to sharpen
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
    // The browser's (web app manifest), kept out of the program's own files.
    for (const int size : WEB_ICON_SIZES) {
        out.png("Icons/web-icon" + std::to_string(size), appIcon(size));
    }
    for (const auto& [name, clip] : allSounds()) {
        out.wav("Sounds/" + name, clip);
    }
    return out.written();
}

} // namespace assetgen
