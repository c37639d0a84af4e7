/*
 * Turns the text of an input script into commands and plays them into Input frame by frame.
 * parseInputScript checks syntax and limits for the whole text first, so a bad line throws before
 * a single command has run. Objects are looked up when their command is reached, and a missing one
 * is noted in problems_ while the script goes on. beforeFrame expands commands into steps_, a
 * queue with one closure per frame, and runs the front one; touches_ holds finger actions that
 * join the next step. Points in a script count from the top left and are flipped in expand, while
 * object rectangles already count from the bottom left.
 */
#include "platform/engine/InputScript.h"

#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>

namespace engine {
namespace {

// Splits at whitespace. A blank line gives an empty vector, which parseInputScript tests for
// before readCommand looks at w[0].
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

// The whole word as a float, or nothing. libc++ 14 (the browser build's) has no from_chars for
// floats; a stream in the classic locale reads the same words there.
std::optional<float> parseFloat(const std::string& w) {
    float v = 0.0f;
#if defined(__cpp_lib_to_chars)
    // Reading can stop early, as in "12px", so the end pointer must also have reached the end of
    // the word.
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc{} || ptr != w.data() + w.size()) {
        return std::nullopt;
    }
#else
    // from_chars refuses a leading plus but a stream accepts it; refusing it here keeps both
    // builds reading the same scripts.
    if (w.empty() || w.front() == '+') {
        return std::nullopt;
    }
    std::istringstream in(w);
    in.imbue(std::locale::classic());
    in >> std::noskipws >> v;
    // fail() has to be asked first: peek() on a stream already at its end may set the fail bit
    // itself.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
#endif
    return v;
}

// from_chars also accepts "inf" and "nan", hence the finite check. The 0 from value_or is never
// returned, because an unparsed word throws.
float number(const std::string& w, int line) {
    const auto parsed = parseFloat(w);
    const float v = parsed.value_or(0.0f);
    if (!parsed || !std::isfinite(v)) {
        throw InputScriptError("input script line " + std::to_string(line) + ": '" + w +
                               "' is not a number");
    }
    return v;
}

// "1.5" stops at the dot and throws, and so does a value too large for int. "-3" passes here and
// is left to checkLimits.
int wholeNumber(const std::string& w, int line) {
    int v = 0;
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc{} || ptr != w.data() + w.size()) {
        throw InputScriptError("input script line " + std::to_string(line) + ": '" + w +
                               "' is not a whole number");
    }
    return v;
}

// Tells "tap 10 20", a point, from "tap Play Button", an object whose name has two words.
bool isNumber(const std::string& w) {
    return parseFloat(w).has_value();
}

// The line after its keyword; names and paths lose trailing blanks, typed text keeps them.
std::string restOf(std::string_view line, std::string_view keyword, bool keepTrailing = false) {
    // The callers pass the line's first word as the keyword, so the first match is the keyword
    // itself, even on an indented line. One space after it is the separator; further ones belong
    // to the text, so "type" followed by two spaces and "hi" types " hi".
    const auto at = line.find(keyword);
    std::string_view rest = line.substr(at + keyword.size());
    if (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    while (!keepTrailing && !rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
        rest.remove_suffix(1);
    }
    return std::string(rest);
}

// One command never holds the game longer than this.
constexpr float LONGEST_WAIT_SECONDS = 3600.0f;

// A RectTransform's bounds are used as screen pixels directly, while other objects go through the
// camera. Without a camera these cannot be placed.
Rect screenBoundsOf(SceneObject& o, const Camera* camera) {
    if (const RectTransform* r = o.rectTransform()) {
        return r->worldBounds();
    }
    if (camera == nullptr) {
        return {};
    }
    // With neither a sprite nor a collider the rectangle stays a point of zero size, and onScreen
    // later reports it as having nothing to show. A SpriteRenderer without a sprite falls through
    // to the collider.
    Rect world{o.transform().position().x, o.transform().position().y, 0, 0};
    if (const auto* sr = o.getComponent<SpriteRenderer>(); sr != nullptr && sr->sprite) {
        world = sr->worldBounds();
    } else if (const auto* col = o.getComponent<BoxCollider2D>()) {
        world = col->bounds();
    }
    // Two opposite corners are mapped and their difference gives the size in pixels.
    const Vec2 a = camera->worldToScreenPoint({world.x, world.y, 0});
    const Vec2 b = camera->worldToScreenPoint({world.x + world.width, world.y + world.height, 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

InputScriptError lineError(int line, const std::string& why) {
    return InputScriptError("input script line " + std::to_string(line) + ": " + why);
}

// One line's command from its words; throws for a line it cannot read.
InputCommand readCommand(std::string_view line, const std::vector<std::string>& w, int lineNumber) {
    // The branches are tried in order and test the word count too, so a known keyword with the
    // wrong number of words reaches the final else and throws.
    InputCommand c;
    c.line = lineNumber;
    const std::string& k = w[0];
    if (k == "wait" && w.size() == 2) {
        c.kind = InputCommand::Kind::Wait;
        c.seconds = number(w[1], lineNumber);
    } else if (k == "frames" && w.size() == 2) {
        c.kind = InputCommand::Kind::Frames;
        c.count = wholeNumber(w[1], lineNumber);
    } else if ((k == "tap" || k == "rightclick") && w.size() == 3 && isNumber(w[1]) &&
               isNumber(w[2])) {
        // The point form must be tested before the name form, which would also accept "tap 10 20"
        // and look for an object called "10 20".
        c.kind = k == "tap" ? InputCommand::Kind::TapPoint : InputCommand::Kind::RightTapPoint;
        c.from = {number(w[1], lineNumber), number(w[2], lineNumber)};
    } else if ((k == "tap" || k == "rightclick") && w.size() >= 2) {
        c.kind = k == "tap" ? InputCommand::Kind::Tap : InputCommand::Kind::RightTap;
        // Taken from the raw line and not joined from the words, so blanks inside a name survive
        // as written.
        c.target = restOf(line, k);
    } else if (k == "drag" && w.size() == 6) {
        c.kind = InputCommand::Kind::Drag;
        c.from = {number(w[1], lineNumber), number(w[2], lineNumber)};
        c.to = {number(w[3], lineNumber), number(w[4], lineNumber)};
        c.seconds = number(w[5], lineNumber);
    } else if (k == "touch" && w.size() == 5 &&
               (w[1] == "down" || w[1] == "move" || w[1] == "up")) {
        c.kind = InputCommand::Kind::Touch;
        // Touch reuses two fields: target holds the action and count the finger's ID. That is why
        // checkLimits treats its count apart.
        c.target = w[1];
        c.count = wholeNumber(w[2], lineNumber);
        c.from = {number(w[3], lineNumber), number(w[4], lineNumber)};
    } else if (k == "scratch" && w.size() >= 2) {
        c.kind = InputCommand::Kind::Scratch;
        c.target = restOf(line, k);
    } else if (k == "type" && w.size() >= 2) {
        c.kind = InputCommand::Kind::Type;
        c.target = restOf(line, k, true);
    } else if ((k == "key" && (w.size() == 2 || w.size() == 3)) ||
               ((k == "hold" || k == "release") && w.size() == 2)) {
        const auto chord = chordFromName(w[1]);
        if (!chord) {
            throw lineError(lineNumber, "no key '" + w[1] + "'");
        }
        c.kind = k == "key"    ? InputCommand::Kind::Key
                 : k == "hold" ? InputCommand::Kind::Hold
                               : InputCommand::Kind::Release;
        c.key = chord->key;
        c.modifiers = chord->modifiers;
        c.target = w[1];
        // Three words can only be "key NAME SECONDS" here. Otherwise seconds stays 0, which
        // addKeyPress takes as a press without a hold.
        if (w.size() == 3) {
            c.seconds = number(w[2], lineNumber);
        }
    } else if (k == "screenshot" && w.size() >= 2) {
        c.kind = InputCommand::Kind::Screenshot;
        c.target = restOf(line, k);
    } else if (k == "quit" && w.size() == 1) {
        c.kind = InputCommand::Kind::Quit;
    } else {
        throw lineError(lineNumber, "cannot read '" + std::string(line) + "'");
    }
    return c;
}

// Touch comes first so that a negative ID gets its own message and not the one about durations.
void checkLimits(const InputCommand& c) {
    if (c.kind == InputCommand::Kind::Touch && c.count < 0) {
        throw lineError(c.line,
                        "a touch ID is a whole number from 0, not " + std::to_string(c.count));
    }
    if (c.seconds < 0.0f || c.count < 0) {
        throw lineError(c.line, "a negative duration");
    }
    // The frame limit is 3600 * 60 = 216000, counted at 60 frames a second whatever frame time the
    // driver uses. A finger's ID is no duration and may be larger.
    if (c.seconds > LONGEST_WAIT_SECONDS ||
        (c.kind != InputCommand::Kind::Touch &&
         c.count > static_cast<int>(LONGEST_WAIT_SECONDS * 60.0f))) {
        throw lineError(c.line, "waits longer than an hour");
    }
}

} // namespace

std::vector<InputCommand> parseInputScript(std::string_view text) {
    std::vector<InputCommand> commands;
    int lineNumber = 0;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::size_t pos = 0;
    // An end position one past the text stops the loop. "quit" has 4 characters and no newline, so
    // pos becomes 5 after its line; "quit" with a newline gives one more, empty line, which is
    // skipped.
    while (pos <= text.size()) {
        const auto end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Blank and comment lines count too, so the number in an error matches the one an editor
        // shows.
        ++lineNumber;
        // Files with CRLF line ends leave a '\r' here. The "type" command keeps trailing
        // characters and would otherwise type it.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto w = words(line);
        // An indented '#' also starts a comment; a '#' later in a line is part of the command.
        if (w.empty() || w[0].front() == '#') {
            continue;
        }
        InputCommand c = readCommand(line, w, lineNumber);
        checkLimits(c);
        commands.push_back(std::move(c));
    }
    return commands;
}

std::vector<Rect> targetRects(Engine& engine, std::string_view target) {
    std::vector<Rect> rects;
    // Engine::scene() throws without a scene, so a script that starts before the first load gets
    // an empty list instead.
    if (!engine.scenes().hasScene()) {
        return rects;
    }
    Scene& scene = engine.scene();
    const Camera* camera = Camera::main(scene);
    // A lone "*" leaves an empty prefix and so matches every active object.
    if (!target.empty() && target.back() == '*') {
        const std::string_view prefix = target.substr(0, target.size() - 1);
        for (const auto& o : scene.objects()) {
            if (o->activeInHierarchy() && o->name().starts_with(prefix)) {
                rects.push_back(screenBoundsOf(*o, camera));
            }
        }
        return rects;
    }
    if (SceneObject* o = scene.find(target)) {
        rects.push_back(screenBoundsOf(*o, camera));
    }
    return rects;
}

// framesIn divides by the frame time, so zero or a negative value is replaced by a sixtieth of a
// second.
InputScriptDriver::InputScriptDriver(std::vector<InputCommand> commands, float frameSeconds)
    : commands_(std::move(commands)),
      frameSeconds_(frameSeconds > 0.0f ? frameSeconds : 1.0f / 60.0f) {}

void InputScriptDriver::problem(const InputCommand& c, const std::string& what) {
    const std::string text = "input script line " + std::to_string(c.line) + ": " + what;
    Log::error(text);
    problems_.push_back(text);
}

std::vector<Rect> InputScriptDriver::onScreen(const InputCommand& c, std::vector<Rect> rects,
                                              const char* verb) {
    if (rects.empty()) {
        problem(c, "no active object '" + c.target + "' to " + verb);
        return rects;
    }
    // An object scaled to nothing hides nothing beneath it: tapping its centre would reach
    // whatever lies there instead.
    std::erase_if(rects, [](const Rect& r) { return !(r.width > 0.0f && r.height > 0.0f); });
    // Reached when objects were found but none had a positive width and height, which is a
    // different message from a name that matched nothing.
    if (rects.empty()) {
        problem(c, "'" + c.target + "' has nothing on screen to " + verb);
    }
    return rects;
}

// Takes four frames: move, press, release and an idle one. The move puts the pointer on the target
// a frame before the press, and the idle frame separates the release from whatever comes next.
void InputScriptDriver::addTap(Vec2 p, int button) {
    steps_.push_back([p](Input& in) { in.setPointer(p); });
    steps_.push_back([p, button](Input& in) {
        in.setPointer(p);
        in.setButton(button, true);
    });
    steps_.push_back([p, button](Input& in) {
        in.setPointer(p);
        in.setButton(button, false);
    });
    steps_.push_back([](Input&) {});
}

// Visits a grid of 7 by 7 points and takes 51 frames: one to arrive, 49 with the button down and
// one to release. The inset keeps the strokes off the edges; it is 10 pixels, or a quarter of the
// side when that is less, so a side of 20 gets 5.
void InputScriptDriver::addScratch(Rect r) {
    constexpr int ROWS = 7;
    constexpr int COLUMNS = 7;
    const float insetX = std::min(10.0f, r.width * 0.25f);
    const float insetY = std::min(10.0f, r.height * 0.25f);
    std::vector<Vec2> points;
    for (int row = 0; row < ROWS; ++row) {
        // Row 0 is the top one, as y grows upwards here. A height of 100 at y 0 gives rows from 90
        // down to 10.
        const float y = r.y + r.height - insetY -
                        (r.height - 2 * insetY) * static_cast<float>(row) / (ROWS - 1);
        for (int col = 0; col < COLUMNS; ++col) {
            // Odd rows run backwards, so the pointer drops straight down at a row's end instead of
            // leaping across the object.
            const int c = row % 2 == 0 ? col : COLUMNS - 1 - col;
            const float x =
                r.x + insetX + (r.width - 2 * insetX) * static_cast<float>(c) / (COLUMNS - 1);
            points.push_back({x, y});
        }
    }
    steps_.push_back([p = points.front()](Input& in) { in.setPointer(p); });
    for (const Vec2& p : points) {
        steps_.push_back([p](Input& in) {
            in.setPointer(p);
            in.setButton(0, true);
        });
    }
    steps_.push_back([p = points.back()](Input& in) {
        in.setPointer(p);
        in.setButton(0, false);
    });
}

// Rounds to the nearest frame: at 1/60, 0.5 seconds is 30 frames and 0.005 seconds is none.
int InputScriptDriver::framesIn(float seconds) const {
    return static_cast<int>(std::lround(seconds / frameSeconds_));
}

// A count of zero or less adds nothing; addKeyPress relies on this when it passes -1.
void InputScriptDriver::addIdleFrames(int count) {
    for (int i = 0; i < count; ++i) {
        steps_.push_back([](Input&) {});
    }
}

// Takes n + 2 frames: the press, n moves and the release. Half a second at 1/60 gives 32. With at
// least one move, a drag of 0 seconds still travels and the division by n is defined.
void InputScriptDriver::addDrag(Vec2 a, Vec2 b, float seconds) {
    const int n = std::max(1, framesIn(seconds));
    steps_.push_back([a](Input& in) {
        in.setPointer(a);
        in.setButton(0, true);
    });
    for (int i = 1; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        const Vec2 p = a + (b - a) * f;
        steps_.push_back([p](Input& in) { in.setPointer(p); });
    }
    steps_.push_back([b](Input& in) {
        in.setPointer(b);
        in.setButton(0, false);
    });
}

// Goes to touches_ and not steps_, so it costs no frame. The last branch is "up", since
// readCommand lets just the three actions through.
void InputScriptDriver::addTouch(const std::string& action, long id, Vec2 p) {
    if (action == "down") {
        touches_.push_back([id, p](Input& in) { in.fingerDown(id, p); });
    } else if (action == "move") {
        touches_.push_back([id, p](Input& in) { in.fingerMove(id, p); });
    } else {
        touches_.push_back([id, p](Input& in) { in.fingerUp(id, p); });
    }
}

void InputScriptDriver::addKeyPress(Key key, unsigned mods, int heldFrames) {
    // With a hold the key stays down that long: a held key repeats nothing but is read as held.
    steps_.push_back([key, mods, heldFrames](Input& in) {
        in.pressKey(key, mods);
        in.setKeyHeld(key, heldFrames > 0);
    });
    // The press frame is itself the first held one. With heldFrames 3 the key is held for the
    // press and two idle frames and let go in the fourth; with 0 the press is the whole command.
    addIdleFrames(heldFrames - 1);
    if (heldFrames > 0) {
        steps_.push_back([key](Input& in) { in.setKeyHeld(key, false); });
    }
}

// Runs when the command's turn comes, so targets are found where they stand after the earlier
// commands have played. A command may add no step at all, and beforeFrame then moves on to the
// next.
void InputScriptDriver::expand(const InputCommand& c, Engine& engine, Renderer* renderer) {
    const float h = static_cast<float>(engine.device().screenHeight());
    // Flips y from top-left to bottom-left origin: on a screen 960 high, 100 becomes 860.
    const auto screen = [h](Vec2 topLeft) { return Vec2{topLeft.x, h - topLeft.y}; };
    using K = InputCommand::Kind;
    switch (c.kind) {
    case K::Wait:
        addIdleFrames(framesIn(c.seconds));
        break;
    case K::Frames:
        addIdleFrames(c.count);
        break;
    case K::TapPoint:
    case K::RightTapPoint:
        addTap(screen(c.from), c.kind == K::TapPoint ? 0 : 1);
        break;
    case K::Tap:
    case K::RightTap:
        // The rectangles are all taken before the first tap plays, so what one tap moves does not
        // shift the taps after it.
        for (const Rect& r : onScreen(c, targetRects(engine, c.target), "tap")) {
            addTap(r.center(), c.kind == K::Tap ? 0 : 1);
        }
        break;
    case K::Drag:
        addDrag(screen(c.from), screen(c.to), c.seconds);
        break;
    case K::Scratch:
        for (const Rect& r : onScreen(c, targetRects(engine, c.target), "scratch")) {
            addScratch(r);
        }
        break;
    case K::Touch:
        addTouch(c.target, c.count, screen(c.from));
        break;
    case K::Type:
        steps_.push_back([text = c.target](Input& in) { in.addText(text); });
        break;
    case K::Key:
        addKeyPress(c.key, c.modifiers, framesIn(c.seconds));
        break;
    case K::Hold:
        // No release is queued: the key stays held through later commands until a "release" line
        // names it.
        steps_.push_back([key = c.key, mods = c.modifiers](Input& in) {
            in.pressKey(key, mods);
            in.setKeyHeld(key, true);
        });
        break;
    case K::Release:
        steps_.push_back([key = c.key](Input& in) { in.setKeyHeld(key, false); });
        break;
    case K::Screenshot:
        // Done at once and not as a step, so the picture is of the last frame drawn, before
        // touches still waiting in touches_ are applied.
        if (renderer == nullptr || !renderer->screenshot(c.target)) {
            problem(c, "screenshot '" + c.target + "' was not written");
        }
        break;
    case K::Quit:
        quit_ = true;
        break;
    }
}

// Call it once before each Engine::frame, which ends the input's frame when it is done.
bool InputScriptDriver::beforeFrame(Engine& engine, Renderer* renderer) {
    // Loops because touches, screenshots, waits rounded to nothing and targets not found leave
    // steps_ empty; it stops at the first command that needs a frame.
    while (steps_.empty() && !quit_ && next_ < commands_.size()) {
        expand(commands_[next_++], engine, renderer);
    }
    if (!quit_ && steps_.empty() && !touches_.empty()) {
        steps_.push_back([](Input&) {}); // touches at the very end still get their frame
    }
    // Touches still waiting when "quit" is read are not played.
    if (quit_ || steps_.empty()) {
        return false;
    }
    // Touch lines take no frame of their own: they happen in the next frame that runs.
    for (const Step& touch : touches_) {
        touch(engine.input());
    }
    // Cleared so that each touch is played in one frame only.
    touches_.clear();
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(engine.input());
    return true;
}

} // namespace engine
