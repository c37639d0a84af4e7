#pragma once
// Runs a program as a child process straight from an argument list (no shell, so no path or
// argument ever needs quoting) and waits for it. A sanitizer report in the child's output fails
// the calling test, so children are checked for leaks and faults as strictly as the suite.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

struct Command {
    std::filesystem::path program{}; // a path, or a bare name looked up on PATH
    std::vector<std::string> arguments{};
    // Set for the child only, over what this process has.
    std::vector<std::pair<std::string, std::string>> environment{};
    std::filesystem::path workingDir{}; // empty: this process's
    // Standard output and error both go here when set; otherwise they are captured.
    std::filesystem::path outputFile{};
};

struct ProcessResult {
    // The exit code; 128 + the signal when a signal ended it (as a shell reports it); -1 when
    // it could not be started.
    int exitCode = -1;
    // Standard output and error together, whether captured or read back from outputFile.
    std::string output;
};

ProcessResult runProcess(const Command& command);

} // namespace enginetest
