#include "platform/assets/TtfLibrary.h"

#include "platform/core/Threads.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <future>
#include <mutex>

namespace engine {
namespace {

// Each function of the library, found by name in it or, where it is linked in, taken as it is.
#if defined(__EMSCRIPTEN__)
#define SCRATCH_TTF_FUNCTION(field, symbol) ttf.field = &symbol
#else
#define SCRATCH_TTF_FUNCTION(field, symbol) find(o, #symbol, ttf.field, ttf.failure)

constexpr const char* LIBRARY = "libSDL2_ttf-2.0.so.0";

template <class F> void find(void* object, const char* name, F& into, std::string& failure) {
    into = reinterpret_cast<F>(::dlsym(object, name));
    if (into == nullptr && failure.empty()) {
        failure = std::string("SDL_ttf has no ") + name;
    }
}
#endif

TtfLibrary load() {
    TtfLibrary ttf;
#if !defined(__EMSCRIPTEN__)
    // dlopen, not SDL_LoadObject: this thread is not SDL's, and SDL keeps an error text for
    // every thread that fails a call of its. Kept loaded for the process: fonts live until its
    // end.
    void* o = ::dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (o == nullptr) {
        const char* why = ::dlerror();
        ttf.failure = std::string("Cannot load ") + LIBRARY + ": " + (why != nullptr ? why : "");
        return ttf;
    }
#endif
    SCRATCH_TTF_FUNCTION(init, TTF_Init);
    SCRATCH_TTF_FUNCTION(wasInit, TTF_WasInit);
    SCRATCH_TTF_FUNCTION(openFontRw, TTF_OpenFontRW);
    SCRATCH_TTF_FUNCTION(closeFont, TTF_CloseFont);
    SCRATCH_TTF_FUNCTION(setFontSize, TTF_SetFontSize);
    SCRATCH_TTF_FUNCTION(setFontStyle, TTF_SetFontStyle);
    SCRATCH_TTF_FUNCTION(setFontWrappedAlign, TTF_SetFontWrappedAlign);
    SCRATCH_TTF_FUNCTION(setFontHinting, TTF_SetFontHinting);
    SCRATCH_TTF_FUNCTION(fontHeight, TTF_FontHeight);
    SCRATCH_TTF_FUNCTION(fontAscent, TTF_FontAscent);
    SCRATCH_TTF_FUNCTION(fontLineSkip, TTF_FontLineSkip);
    SCRATCH_TTF_FUNCTION(glyphIsProvided32, TTF_GlyphIsProvided32);
    SCRATCH_TTF_FUNCTION(sizeUtf8, TTF_SizeUTF8);
    SCRATCH_TTF_FUNCTION(renderUtf8Blended, TTF_RenderUTF8_Blended);
    SCRATCH_TTF_FUNCTION(renderUtf8BlendedWrapped, TTF_RenderUTF8_Blended_Wrapped);
    return ttf;
}
#undef SCRATCH_TTF_FUNCTION

struct Loading {
    std::once_flag started;
    std::shared_future<TtfLibrary> library;
};

Loading& loading() {
    static Loading l;
    return l;
}

} // namespace

void startLoadingTtf() {
    Loading& l = loading();
    // Without threads it loads here, at once (and costs nothing: it is linked in).
    std::call_once(l.started, [&l] {
        l.library =
            std::async(HAS_THREADS ? std::launch::async : std::launch::deferred, load).share();
    });
}

const TtfLibrary& ttfLibrary() {
    startLoadingTtf();
    return loading().library.get();
}

} // namespace engine
