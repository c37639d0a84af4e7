#pragma once
// SDL's own start and end for one process: made once in main() before anything else of the
// engine, gone after everything.

namespace engine {

class SdlLibrary {
public:
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // False when SDL could not start (the log says why).
    bool ready() const { return ready_; }

private:
    bool ready_;
};

} // namespace engine
