#pragma once
// SDL_ttf, loaded on a thread of its own while the game starts rather than with the program:
// with FreeType, HarfBuzz and what they bring (GLib, Graphite, PCRE, Brotli) it is ten
// libraries, about 3 ms of mapping, binding and start-up code before main() that the engine's
// services and the first scene need not wait for. The first font waits for it.
//
// One per process, as the library itself is: SDL_ttf keeps one FreeType for everything.

#include <SDL_ttf.h>

#include <string>

namespace engine {

struct TtfLibrary {
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_WasInit) wasInit = nullptr;
    decltype(&TTF_OpenFontRW) openFontRw = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SetFontSize) setFontSize = nullptr;
    decltype(&TTF_SetFontStyle) setFontStyle = nullptr;
    decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign = nullptr;
    decltype(&TTF_SetFontHinting) setFontHinting = nullptr;
    decltype(&TTF_FontHeight) fontHeight = nullptr;
    decltype(&TTF_FontAscent) fontAscent = nullptr;
    decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&TTF_GlyphIsProvided32) glyphIsProvided32 = nullptr;
    decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) renderUtf8BlendedWrapped = nullptr;
    std::string failure; // why it could not be loaded; empty when every function was found

    bool loaded() const { return failure.empty(); }
};

// Starts loading the library (once; later calls do nothing). The app calls it once the
// engine's threads run: while a library loads, no thread can start.
void startLoadingTtf();
// The library, loaded; waits for the loading started above, or loads it now. See loaded().
const TtfLibrary& ttfLibrary();

} // namespace engine
