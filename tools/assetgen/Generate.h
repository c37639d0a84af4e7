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
    out.png("Sprites/UI/loadingCircle", loadingCircle());
    out.png("Sprites/UI/button", button(360, 84, 30.0f, orangeButton()));
    out.png("Sprites/UI/buttonGreen", button(360, 84, 30.0f, greenButton()));
    out.png("Sprites/UI/buttonBlue", button(360, 84, 30.0f, blueButton()));
    out.png("Sprites/UI/buttonSmall", button(160, 64, 24.0f, orangeButton()));
    out.png("Sprites/UI/buttonRound", button(64, 64, 30.0f, redButton()));
    // The home screen's two ticket buttons and its coins, at the size they are drawn: the
    // screen players see most is copied unscaled.
    out.png("Sprites/UI/buttonTicket", button(470, 124, 34.0f, orangeButton()));
    out.png("Sprites/UI/buttonTicketBlue", button(470, 124, 34.0f, blueButton()));
    out.png("Sprites/UI/coin76", coinIcon(76));
    out.png("Sprites/UI/coin48", coinIcon(48));
    out.png("Sprites/UI/coin32", coinIcon(32));
    out.png("Sprites/UI/panel", panel(480, 640));
    out.png("Sprites/UI/panelWide", panel(500, 300));
    out.png("Sprites/UI/panelWin", panel(500, 420));
    out.png("Sprites/UI/panelInfo", panel(500, 392));
    out.png("Sprites/UI/dim", dim());
    out.png("Sprites/UI/coin", coinIcon());
    out.png("Sprites/UI/logo", logo(ts));
    out.png("Sprites/UI/star", starIcon());
    out.png("Sprites/Home/background", homeBackground());
    out.png("Sprites/Ads/bannerMillion", adBanner(ts, millionTheme()));
    out.png("Sprites/Ads/bannerHalfMillion", adBanner(ts, halfMillionTheme()));
    for (const int size : APP_ICON_SIZES) {
        out.png("Icons/icon" + std::to_string(size), appIcon(size));
    }
    for (const auto& [name, clip] : allSounds()) {
        out.wav("Sounds/" + name, clip);
    }
    return out.written();
}

} // namespace assetgen
