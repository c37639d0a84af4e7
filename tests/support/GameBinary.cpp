#include "support/GameBinary.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

namespace enginetest {

std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int runGame(const GameRun& run) {
    std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
    for (const auto& [name, value] : run.environment) {
        command += name + "=" + shellQuoted(value) + " ";
    }
    command += shellQuoted(SCRATCH_BINARY) + " --headless --data-dir " +
               shellQuoted(run.dataDir.string()) + " --input " + shellQuoted(run.script.string());
    if (!run.log.empty()) {
        command += " --log " + shellQuoted(run.log.string());
    }
    if (!run.clock.empty()) {
        command += " --clock " + shellQuoted(run.clock);
    }
    if (run.seed) {
        command += " --seed " + std::to_string(*run.seed);
    }
    if (!run.scene.empty()) {
        command += " --scene " + shellQuoted(run.scene);
    }
    if (!run.extraArguments.empty()) {
        command += " " + run.extraArguments;
    }
    command += " > " +
               (run.output.empty() ? std::string("/dev/null") : shellQuoted(run.output.string())) +
               " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace enginetest
