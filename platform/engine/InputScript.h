#pragma once
// The self-driving input language: one command a line, run one frame at a time.
//
//   wait SECONDS            let time pass (frames of the fixed frame time)
//   frames N                let N frames pass
//   tap OBJECT | tap X Y    press and release Fire1 on the centre of an object or on a point
//   rightclick OBJECT|X Y   the same with Fire2
//   drag X1 Y1 X2 Y2 SECONDS  hold Fire1 and move from one point to the other
//   scratch OBJECT          zig-zag over the object's screen rectangle with Fire1 held, a
//                           stroke a frame
//   touch down|move|up ID X Y  a finger (any whole-number ID from 0) touches, moves or lifts; touch
//                           lines take no frame of their own but happen in the next frame
//                           that runs, so fingers move together: "touch move 1 ...",
//                           "touch move 2 ...", "frames 1"
//   type TEXT               type the rest of the line
//   key NAME [SECONDS]      press a key by name ("tab", "space", "f11", "a"), modifiers first
//                           ("shift+tab", "ctrl+q", "alt+return"); held SECONDS when given
//   hold NAME | release NAME  press and keep holding a key, or let it go
//   screenshot PATH         save what the last frame showed as a PNG
//   quit                    stop the game
// Points are screen pixels of the 540x960 view, origin top-left, as in a screenshot. OBJECT is
// a name or a scene path; a trailing '*' matches every active object whose name starts so, in
// creation order. '#' starts a comment line.

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Input;
class Renderer;

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputCommand {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        TapPoint,
        RightTap,
        RightTapPoint,
        Drag,
        Scratch,
        Touch,
        Type,
        Key,
        Hold,
        Release,
        Screenshot,
        Quit
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string target; // object name or path, text, key name, file or touch action
    engine::Key key = engine::Key::Escape;
    unsigned modifiers = 0;
    Vec2 from;
    Vec2 to;
    float seconds = 0.0f;
    int count = 0; // frames, or a finger's id
};

// Throws InputScriptError naming the line for anything it does not understand.
std::vector<InputCommand> parseInputScript(std::string_view text);

class InputScriptDriver {
public:
    InputScriptDriver(std::vector<InputCommand> commands, float frameSeconds);

    // Sets up the input of the next frame; false once the script has finished or quit.
    bool beforeFrame(Engine& engine, Renderer* renderer);
    // Problems met while running (an object not found, a screenshot not written).
    const std::vector<std::string>& problems() const { return problems_; }

private:
    using Step = std::function<void(Input&)>;
    void expand(const InputCommand& c, Engine& engine, Renderer* renderer);
    void problem(const InputCommand& c, const std::string& what);
    // The rectangles that show something; a target with none is a problem.
    std::vector<Rect> onScreen(const InputCommand& c, std::vector<Rect> rects, const char* verb);
    void addTap(Vec2 screen, int button);
    void addScratch(Rect screen);
    int framesIn(float seconds) const;
    void addIdleFrames(int count);
    void addDrag(Vec2 from, Vec2 to, float seconds);
    void addTouch(const std::string& action, long id, Vec2 screen);
    void addKeyPress(engine::Key key, unsigned mods, int heldFrames);

    std::vector<InputCommand> commands_;
    std::size_t next_ = 0;
    float frameSeconds_;
    std::deque<Step> steps_;
    std::vector<Step> touches_; // for the next frame that runs
    std::vector<std::string> problems_;
    bool quit_ = false;
};

// Screen rectangles (origin bottom-left) of the objects a target names, in creation order.
std::vector<Rect> targetRects(Engine& engine, std::string_view target);

} // namespace engine
