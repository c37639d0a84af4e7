#pragma once
// Text that a label's own font cannot draw whole: each character comes from the first font that
// has it (the label's own, then the fallback fonts of Resources::fallbackFonts), and one that no
// font has shows as the replacement mark U+FFFD. Invisible joiners and variation selectors that
// the chosen font lacks are left out, so a family emoji shows its people side by side rather
// than boxes between them. Used only where the own font falls short; everything else is drawn by
// SDL_ttf in one call, as before.

#include "platform/device/SdlHandles.h"

#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TtfLibrary;

class GlyphRuns {
public:
    // `own` is set to the label's size and style already; the fallbacks are set to its size and
    // here take its style, until this object goes.
    GlyphRuns(const TtfLibrary& library, TTF_Font* own, std::vector<TTF_Font*> fallbacks,
              int style);
    ~GlyphRuns();
    GlyphRuns(const GlyphRuns&) = delete;
    GlyphRuns& operator=(const GlyphRuns&) = delete;

    // Whether `own` has every character of `text`.
    static bool ownFontCovers(const TtfLibrary& library, TTF_Font* own, std::string_view text);

    // Pixels wide, as one line.
    int width(std::string_view text) const;
    // The text in white: one line, or wrapped at `wrapWidth` pixels when it is above 0 (also at
    // its line breaks), each line placed by `align` (TTF_WRAPPED_ALIGN_*). Null for no text.
    SurfacePtr render(std::string_view text, int wrapWidth, int align) const;

private:
    struct Run {
        TTF_Font* font = nullptr;
        std::string text;
    };
    std::vector<Run> split(std::string_view line) const;
    SurfacePtr renderLine(std::string_view line) const;
    std::vector<std::string> wrap(std::string_view text, int wrapWidth) const;
    TTF_Font* fontFor(char32_t c) const;

    const TtfLibrary& library_;
    TTF_Font* own_;
    std::vector<TTF_Font*> fallbacks_;
};

} // namespace engine
