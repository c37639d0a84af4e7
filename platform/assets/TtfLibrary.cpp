#include "platform/assets/TtfLibrary.h"

#include <dlfcn.h>

#include <future>
#include <mutex>

namespace engine {
namespace {

constexpr const char* LIBRARY = "libSDL2_ttf-2.0.so.0";

template <class F> void find(void* object, const char* name, F& into, std::string& failure) {
    into = reinterpret_cast<F>(::dlsym(object, name));
    if (into == nullptr && failure.empty()) {
        failure = std::string("SDL_ttf has no ") + name;
    }
}

// dlopen, not SDL_LoadObject: this thread is not SDL's, and SDL keeps an error text for every
// thread that fails a call of its.
TtfLibrary load() {
    TtfLibrary ttf;
    // Kept loaded for the process: fonts live until its end.
    void* o = ::dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (o == nullptr) {
        const char* why = ::dlerror();
        ttf.failure = std::string("Cannot load ") + LIBRARY + ": " + (why != nullptr ? why : "");
        return ttf;
    }
    find(o, "TTF_Init", ttf.init, ttf.failure);
    find(o, "TTF_WasInit", ttf.wasInit, ttf.failure);
    find(o, "TTF_OpenFontRW", ttf.openFontRw, ttf.failure);
    find(o, "TTF_CloseFont", ttf.closeFont, ttf.failure);
    find(o, "TTF_SetFontSize", ttf.setFontSize, ttf.failure);
    find(o, "TTF_SetFontStyle", ttf.setFontStyle, ttf.failure);
    find(o, "TTF_SetFontWrappedAlign", ttf.setFontWrappedAlign, ttf.failure);
    find(o, "TTF_SetFontHinting", ttf.setFontHinting, ttf.failure);
    find(o, "TTF_FontHeight", ttf.fontHeight, ttf.failure);
    find(o, "TTF_FontAscent", ttf.fontAscent, ttf.failure);
    find(o, "TTF_FontLineSkip", ttf.fontLineSkip, ttf.failure);
    find(o, "TTF_GlyphIsProvided32", ttf.glyphIsProvided32, ttf.failure);
    find(o, "TTF_SizeUTF8", ttf.sizeUtf8, ttf.failure);
    find(o, "TTF_RenderUTF8_Blended", ttf.renderUtf8Blended, ttf.failure);
    find(o, "TTF_RenderUTF8_Blended_Wrapped", ttf.renderUtf8BlendedWrapped, ttf.failure);
    return ttf;
}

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
    std::call_once(l.started, [&l] { l.library = std::async(std::launch::async, load).share(); });
}

const TtfLibrary& ttfLibrary() {
    startLoadingTtf();
    return loading().library.get();
}

} // namespace engine
