#pragma once

#include "AppIcon.h"
#include "PngFile.h"
#include "Sounds.h"
#include "TicketCard.h"
#include "UiArt.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Writes files under the output folder and remembers what it wrote, relative to it.
class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

    void png(const std::string& resource, const Image& img) {
        savePng(img, root_ / (resource + ".png"));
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

// Written at the size of a cell on screen.
inline Image cellPicture(const Image& designed) {
    return resampled(designed, CELL_ON_SCREEN, CELL_ON_SCREEN);
}

// A kind's pictures, named as its catalogue names them, each at the size it is drawn. The card
// fills the screen and is laid over the camera's background, so it is opaque.
inline void generateTicketKind(AssetWriter& out, Typesetter& ts, const TicketTheme& theme) {
    const TicketKind& kind = *theme.kind;
    out.png(pictureResource(kind, "background"),
            flattened(resampled(ticketBackground(ts, theme), TICKET_ON_SCREEN_WIDTH,
                                TICKET_ON_SCREEN_HEIGHT),
                      TICKET_BACKDROP));
    for (const PrizeRow& row : kind.prizeRows) {
        out.png(pictureResource(kind, row.pictureName), cellPicture(numberPicture(ts, row.amount)));
    }
    out.png(nothingPictureResource(kind), cellPicture(nothingPicture(ts)));
    out.png(bonusCoverResource(kind), cellPicture(bonusCover(ts, theme.seed)));
    for (int i = 1; i <= kind.totalNumbers; ++i) {
        out.png(coverResource(kind, i),
                cellPicture(coverPicture(ts, theme.goldFoil, theme.seed, i)));
    }
}

// UI art, written at the size it is drawn and as a twin "@2x" at twice that for HiDPI screens.
// The backgrounds and the ticket art have none: a background is soft by design and its twin
// would take four times the memory for no visible gain, and a ticket's pictures are the pixel
// grid its scratching is counted on.
template <class Make> void uiPicture(AssetWriter& out, const std::string& resource, Make make) {
    out.png(resource, make(1));
    out.png(resource + "@2x", make(2));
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
    const auto buttonPicture = [&out](const std::string& resource, int width, int height,
                                      float radius, const ButtonColours& colours) {
        uiPicture(out, resource, [&](int d) { return button(width, height, radius, colours, d); });
    };
    buttonPicture("Sprites/UI/button", 360, 84, 30.0f, orangeButton());
    buttonPicture("Sprites/UI/buttonGreen", 360, 84, 30.0f, greenButton());
    buttonPicture("Sprites/UI/buttonBlue", 360, 84, 30.0f, blueButton());
    buttonPicture("Sprites/UI/buttonSmall", 160, 64, 24.0f, orangeButton());
    buttonPicture("Sprites/UI/buttonRound", 64, 64, 30.0f, redButton());
    // The home screen's two ticket buttons and its coins, at the size they are drawn: the
    // screen players see most is copied unscaled.
    buttonPicture("Sprites/UI/buttonTicket", 470, 124, 34.0f, orangeButton());
    buttonPicture("Sprites/UI/buttonTicketBlue", 470, 124, 34.0f, blueButton());
    for (const int size : {76, 48, 32}) {
        uiPicture(out, "Sprites/UI/coin" + std::to_string(size),
                  [size](int d) { return coinIcon(size, d); });
    }
    const auto panelPicture = [&out](const std::string& resource, int width, int height) {
        uiPicture(out, resource, [&](int d) { return panel(width, height, d); });
    };
    panelPicture("Sprites/UI/panel", 480, 640);
    panelPicture("Sprites/UI/panelWide", 500, 300);
    panelPicture("Sprites/UI/panelWin", 500, 420);
    panelPicture("Sprites/UI/panelInfo", 500, 392);
    out.png("Sprites/UI/dim", dim()); // one flat colour: nothing to sharpen
    uiPicture(out, "Sprites/UI/coin", [](int d) { return coinIcon(64, d); });
    uiPicture(out, "Sprites/UI/logo", [&ts](int d) { return logo(ts, d); });
    uiPicture(out, "Sprites/UI/star", [](int d) { return starIcon(d); });
    out.png("Sprites/Home/background", homeBackground());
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
