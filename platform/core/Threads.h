#pragma once
// Whether this build can start threads. The browser build runs from a plain static server, so
// without SharedArrayBuffer and with no threads: work that runs on a thread elsewhere (decoding,
// the scratch saver, the font and sound loaders) runs inline there, between or inside frames.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

} // namespace engine
