/*
 * Measures, wraps and draws UTF-8 text with one main font and a list of fallbacks for characters
 * it lacks. split() cuts a line into runs that share a font; width() adds up their sizes, and
 * renderLine() draws them side by side on one baseline. wrap() breaks text by asking width(), and
 * render() stacks the wrapped lines into one surface. The fallback fonts carry the requested style
 * only while the object lives.
 */
#include "platform/ui/GlyphRuns.h"

#include "platform/assets/TtfLibrary.h"

#include <algorithm>

namespace engine {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr const char* REPLACEMENT_UTF8 = "\xEF\xBF\xBD";

// Joiners and variation selectors: part of the character before them, invisible by themselves.
bool invisibleMark(char32_t c) {
    return c == 0x200C || c == 0x200D || c == 0xFE0E || c == 0xFE0F;
}

// The character at text[i] and its length in bytes; a byte that starts no well-formed
// character is one U+FFFD.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t i) {
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise turn negative and
    // fail the range tests.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char c = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    if (c < 0x80) {
        return {c, 1};
    } else if ((c & 0xE0u) == 0xC0u) {
        length = 2;
        value = c & 0x1Fu;
    } else if ((c & 0xF0u) == 0xE0u) {
        length = 3;
        value = c & 0x0Fu;
    } else if ((c & 0xF8u) == 0xF0u) {
        length = 4;
        value = c & 0x07u;
    } else {
        return {REPLACEMENT, 1};
    }
    // A character cut off by the end of the text costs one byte only, so decoding goes on with the
    // byte after it.
    if (i + length > text.size()) {
        return {REPLACEMENT, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80u) {
            return {REPLACEMENT, 1};
        }
        // Each following byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
        // 0xE9, with a length of 2.
        value = (value << 6) | (byte(k) & 0x3Fu);
    }
    return {value, length};
}

bool provides(const TtfLibrary& library, TTF_Font* font, char32_t c) {
    return library.glyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

} // namespace

// The style is set on the fallbacks only; the main font is used as the caller has prepared it.
GlyphRuns::GlyphRuns(const TtfLibrary& library, TTF_Font* own, std::vector<TTF_Font*> fallbacks,
                     int style)
    : library_(library), own_(own), fallbacks_(std::move(fallbacks)) {
    for (TTF_Font* f : fallbacks_) {
        library_.setFontStyle(f, style);
    }
}

// The fallbacks go back to the normal style, whatever they had before, and so must still be open
// at this point.
GlyphRuns::~GlyphRuns() {
    for (TTF_Font* f : fallbacks_) {
        library_.setFontStyle(f, TTF_STYLE_NORMAL);
    }
}

// ASCII is taken as covered without asking the font. A malformed byte counts as U+FFFD, so it
// gives false unless the font has that mark; empty text gives true.
bool GlyphRuns::ownFontCovers(const TtfLibrary& library, TTF_Font* own, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, length] = decodeAt(text, i);
        i += length;
        if (c >= 0x80 && !provides(library, own, c)) {
            return false;
        }
    }
    return true;
}

// The main font goes first, then the fallbacks in list order; null means that none has the
// character.
TTF_Font* GlyphRuns::fontFor(char32_t c) const {
    if (c < 0x80 || provides(library_, own_, c)) {
        return own_;
    }
    for (TTF_Font* f : fallbacks_) {
        if (provides(library_, f, c)) {
            return f;
        }
    }
    return nullptr;
}

std::vector<GlyphRuns::Run> GlyphRuns::split(std::string_view line) const {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < line.size();) {
        const auto [c, length] = decodeAt(line, i);
        const std::string_view bytes = line.substr(i, length);
        i += length;
        TTF_Font* font = nullptr;
        std::string piece(bytes);
        if (invisibleMark(c)) {
            // Kept where the font before it knows it (it may join or colour), else dropped.
            if (!runs.empty() && provides(library_, runs.back().font, c)) {
                runs.back().text += piece;
            }
            // A mark at the start of a line has no run to join and is dropped too.
            continue;
        }
        // U+FFFD, whether decoded from bad bytes or written in the text, goes straight to the
        // replacement branch.
        font = c == REPLACEMENT ? nullptr : fontFor(c);
        if (font == nullptr) {
            // No font has it: the replacement mark, from the first font that has that.
            font = fontFor(REPLACEMENT);
            // If no font has the mark either, a plain "?" in the main font stands in, so each run
            // has a font.
            piece = font != nullptr ? REPLACEMENT_UTF8 : "?";
            font = font != nullptr ? font : own_;
        }
        // Neighbours with the same font are merged: two Latin letters, one character from a
        // fallback and another Latin letter make three runs.
        if (runs.empty() || runs.back().font != font) {
            runs.push_back({font, std::move(piece)});
        } else {
            runs.back().text += piece;
        }
    }
    return runs;
}

int GlyphRuns::width(std::string_view text) const {
    int total = 0;
    for (const Run& run : split(text)) {
        int w = 0;
        int h = 0;
        // A non-zero result means the size could not be measured; such a run adds nothing to the
        // total.
        if (library_.sizeUtf8(run.font, run.text.c_str(), &w, &h) == 0) {
            total += w;
        }
    }
    return total;
}

SurfacePtr GlyphRuns::renderLine(std::string_view line) const {
    struct Piece {
        SurfacePtr surface;
        int ascent = 0;
    };
    std::vector<Piece> pieces;
    int ascent = 0;
    int descent = 0;
    int width = 0;
    const SDL_Color white{255, 255, 255, 255};
    for (const Run& run : split(line)) {
        SurfacePtr s(library_.renderUtf8Blended(run.font, run.text.c_str(), white));
        if (!s) {
            continue;
        }
        const int a = library_.fontAscent(run.font);
        ascent = std::max(ascent, a);
        // With ascents 20 and 16 and heights 26 and 24, the descents are 6 and 8. The line is then
        // 28 high, and the second run is placed 4 pixels down.
        descent = std::max(descent, s->h - a);
        width += s->w;
        pieces.push_back({std::move(s), a});
    }
    if (pieces.empty()) {
        return nullptr;
    }
    // The runs side by side, on one baseline.
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, ascent + descent), 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
    if (!out) {
        return nullptr;
    }
    // Cleared to transparent, since shorter runs leave gaps above and below them.
    SDL_FillRect(out.get(), nullptr, 0);
    int x = 0;
    for (Piece& p : pieces) {
        // Copies colour and alpha as they are; blending onto the transparent surface would darken
        // the soft edges of the glyphs.
        SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_NONE);
        SDL_Rect at{x, ascent - p.ascent, p.surface->w, p.surface->h};
        SDL_BlitSurface(p.surface.get(), nullptr, out.get(), &at);
        x += p.surface->w;
    }
    return out;
}

std::vector<std::string> GlyphRuns::wrap(std::string_view text, int wrapWidth) const {
    std::vector<std::string> lines;
    const auto fits = [&](const std::string& s) { return width(s) <= wrapWidth; };
    std::size_t start = 0;
    // The <= lets a final newline yield one more, empty line, and makes empty text a single empty
    // line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', i), paragraph.size());
            std::string word(paragraph.substr(i, space - i));
            i = space + 1;
            std::string joined = line.empty() ? word : line + " " + word;
            // An empty word comes from a leading, doubled or trailing space. On an empty line it
            // is accepted unmeasured, so spaces at the start of a paragraph vanish.
            if (fits(joined) || (line.empty() && word.empty())) {
                line = std::move(joined);
                continue;
            }
            if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
            }
            // A word wider than the line is cut between its characters.
            while (!word.empty() && !fits(word)) {
                std::size_t cut = 0;
                for (std::size_t k = 0; k < word.size();) {
                    const std::size_t next = k + decodeAt(word, k).second;
                    // The first character is taken even if it is too wide by itself. Without that,
                    // cut would stay 0 and the outer loop would not end.
                    if (cut > 0 && !fits(word.substr(0, next))) {
                        break;
                    }
                    cut = next;
                    k = next;
                }
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            // What is left of the word opens the next line, where further words may join it.
            line = std::move(word);
        }
        lines.push_back(std::move(line));
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

SurfacePtr GlyphRuns::render(std::string_view text, int wrapWidth, int align) const {
    if (text.empty()) {
        return nullptr;
    }
    // Without a wrap width the text is drawn as one line and is not split at newlines.
    if (wrapWidth <= 0) {
        return renderLine(text);
    }
    std::vector<SurfacePtr> lines;
    int width = 0;
    int height = 0;
    const int skip = library_.fontLineSkip(own_);
    for (const std::string& line : wrap(text, wrapWidth)) {
        SurfacePtr s = line.empty() ? nullptr : renderLine(line);
        width = std::max(width, s ? s->w : 0);
        // A line takes at least the main font's line skip, so empty lines keep their height;
        // taller fallback glyphs make it grow.
        height += std::max(skip, s ? s->h : 0);
        lines.push_back(std::move(s));
    }
    // With nothing but empty or failed lines the result is null, as for empty text, so callers
    // must expect it.
    if (width == 0) {
        return nullptr;
    }
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
    if (!out) {
        return nullptr;
    }
    SDL_FillRect(out.get(), nullptr, 0);
    int y = 0;
    for (const SurfacePtr& line : lines) {
        if (line) {
            // Lines are aligned within the widest one, not within wrapWidth: a 60 pixel line in a
            // 100 pixel block starts at 20 when centred.
            const int x = align == TTF_WRAPPED_ALIGN_CENTER  ? (width - line->w) / 2
                          : align == TTF_WRAPPED_ALIGN_RIGHT ? width - line->w
                                                             : 0;
            SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_NONE);
            SDL_Rect at{x, y, line->w, line->h};
            SDL_BlitSurface(line.get(), nullptr, out.get(), &at);
        }
        // Must be the same step as in the height sum above, or the last lines would run off the
        // surface.
        y += std::max(skip, line ? line->h : 0);
    }
    return out;
}

} // namespace engine
