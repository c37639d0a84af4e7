// The game in a browser page. The page (web/index.html) has loaded the data folder from
// IndexedDB before this runs; the browser calls frame() once per display frame.

#include "app/App.h"
#include "platform/backend/BrowserKeyboard.h"
#include "platform/backend/BrowserStorage.h"
#include "platform/device/Device.h"
#include "platform/device/SdlLibrary.h"
#include "platform/device/StoreSync.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"

#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The page's query string arrives as arguments: "?seed=4&verbose" is "--seed 4 --verbose".
AppOptions optionsFrom(int argc, char** argv) {
    AppOptions options;
    options.dataDir = engine::browser::DATA_FOLDER;
    options.assetsDir = "/assets";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--no-banner") {
            options.noBanner = true;
        } else if (arg == "--clock" && hasValue) {
            options.clock = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            const std::string_view text = argv[++i];
            std::uint64_t seed = 0;
            const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (error == std::errc() && at == text.data() + text.size()) {
                options.seed = seed;
            }
        }
    }
    return options;
}

// clang-format off
EM_JS(void, scratch_tell_page_ended, (int code), {
    if (Module["scratchEnded"]) Module["scratchEnded"](code);
});

// A phone shows its keyboard only for a text field of the page's own (web/shell.js).
EM_JS(void, scratch_tell_page_typing, (int typing), {
    if (Module["scratchTyping"]) Module["scratchTyping"](!!typing);
});
// clang-format on

// One run, driven by the browser. A frame whose scripts made a posting is shown only once the
// copy of the data folder holding it has reached IndexedDB; until then the last frame stays on
// the canvas and no new one is made.
class BrowserLoop {
public:
    void begin(std::unique_ptr<GameRun> run) { run_ = std::move(run); }

    GameRun* run() { return run_.get(); }

    void frame() {
        if (!run_) {
            return;
        }
        try {
            if (held_) {
                showHeldFrame();
            } else {
                step();
            }
        } catch (const std::exception& e) {
            GameRun::cannotStart(e);
            end(1);
        }
    }

private:
    // Shows the held frame once the copy holding its postings has landed.
    void showHeldFrame() {
        engine::browser::copyDataFolderIfWanted();
        if (engine::storeSync().holdsFrame()) {
            return;
        }
        held_ = false;
        if (!run_->draw()) {
            end(run_->finish());
        }
    }

    void step() {
        if (!run_->update()) {
            end(run_->finish());
            return;
        }
        if (const bool typing = run_->typing(); typing != typing_) {
            typing_ = typing;
            scratch_tell_page_typing(typing ? 1 : 0);
        }
        engine::browser::copyDataFolderIfWanted();
        if (engine::storeSync().holdsFrame()) {
            held_ = true;
            return;
        }
        if (!run_->draw()) {
            end(run_->finish());
        }
    }

    void end(int code) {
        emscripten_cancel_main_loop();
        run_.reset();
        scratch_tell_page_ended(code);
    }

    std::unique_ptr<GameRun> run_;
    bool held_ = false;
    bool typing_ = false;
};

// The page's one game. It outlives main(): the browser goes on calling frame() after it.
BrowserLoop& theLoop() {
    static BrowserLoop loop;
    return loop;
}

void frame(void* /*unused*/) {
    theLoop().frame();
}

} // namespace

// For the page's tests, as an input script names its targets: the view rectangles ("x y w h",
// from the top-left, one a line) of the active objects `target` names ("ButtonMillion",
// "Canvas/ButtonPlay", "Amount*"); null when there are none. The text is the caller's to free.
extern "C" EMSCRIPTEN_KEEPALIVE char* scratch_find(const char* target) {
    if (theLoop().run() == nullptr || target == nullptr) {
        return nullptr;
    }
    engine::Engine& engine = theLoop().run()->engine();
    const float height = static_cast<float>(engine.device().screenHeight());
    std::string out;
    for (const engine::Rect& r : engine::targetRects(engine, target)) {
        if (r.width <= 0.0f || r.height <= 0.0f) {
            continue;
        }
        out += std::to_string(r.x) + ' ' + std::to_string(height - r.y - r.height) + ' ' +
               std::to_string(r.width) + ' ' + std::to_string(r.height) + '\n';
    }
    if (out.empty()) {
        return nullptr;
    }
    char* text = static_cast<char*>(std::malloc(out.size() + 1));
    if (text != nullptr) {
        std::memcpy(text, out.c_str(), out.size() + 1);
    }
    return text;
}

// What a phone's keyboard typed into the page's text field, as text input to the game.
extern "C" EMSCRIPTEN_KEEPALIVE void scratch_page_text(const char* utf8) {
    if (utf8 != nullptr) {
        engine::browser::typeFromPage(utf8);
    }
}

// A phone keyboard's erase (0) and enter (1) keys.
extern "C" EMSCRIPTEN_KEEPALIVE void scratch_page_key(int which) {
    engine::browser::pressFromPage(which == 0 ? engine::browser::PageKey::Erase
                                              : engine::browser::PageKey::Enter);
}

int main(int argc, char** argv) {
    engine::StoreSync& sync = engine::storeSync();
    sync.enable();
    if (const std::string problem = engine::browser::storageProblem(); !problem.empty()) {
        sync.refuse(problem);
    }
    // Outlives main(), as the loop does.
    static const engine::SdlLibrary sdl;
    if (!sdl.ready()) {
        scratch_tell_page_ended(1);
        return 1;
    }
    int exitCode = 0;
    auto run = GameRun::start(optionsFrom(argc, argv), exitCode);
    if (!run) {
        scratch_tell_page_ended(exitCode);
        return exitCode;
    }
    theLoop().begin(std::move(run));
    emscripten_set_main_loop_arg(&frame, nullptr, 0, 1);
    return 0;
}
