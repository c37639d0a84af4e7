/*
 * Turns a GameRun into a command line and an environment, runs the game binary as a child process
 * and returns its exit code. An optional field left empty adds no option, so the binary's own
 * default applies.
 */
#include "support/GameBinary.h"

#include "support/Process.h"

#include <fstream>
#include <iterator>

namespace enginetest {

std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A stream that failed to open is at its end at once, which gives the empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::pair<std::string, std::string>> headlessEnvironment() {
    return {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
}

int runGame(const GameRun& run) {
    Command command;
    command.program = SCRATCH_BINARY;
    command.arguments = {"--headless", "--data-dir", run.dataDir.string(), "--input",
                         run.script.string()};
    if (!run.log.empty()) {
        command.arguments.insert(command.arguments.end(), {"--log", run.log.string()});
    }
    if (!run.clock.empty()) {
        command.arguments.insert(command.arguments.end(), {"--clock", run.clock});
    }
    // Presence is tested, not the value, so a seed of 0 is passed on.
    if (run.seed) {
        command.arguments.insert(command.arguments.end(), {"--seed", std::to_string(*run.seed)});
    }
    if (!run.scene.empty()) {
        command.arguments.insert(command.arguments.end(), {"--scene", run.scene});
    }
    command.arguments.insert(command.arguments.end(), run.arguments.begin(), run.arguments.end());
    command.environment = headlessEnvironment();
    // The run's own settings are added after the headless ones.
    command.environment.insert(command.environment.end(), run.environment.begin(),
                               run.environment.end());
    command.outputFile = run.output;
    return runProcess(command).exitCode;
}

} // namespace enginetest
