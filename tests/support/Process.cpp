/*
 * Starts a child with posix_spawnp, collects its output, waits for it and turns the way it ended
 * into one exit code. runProcess first builds the argument and environment arrays, then a list of
 * file actions that the child carries out in order before the program starts. Output comes through
 * a pipe or, with outputFile set, is read back from that file once the child has ended. The text
 * then goes through sanitizerReport, and a hit becomes a test failure.
 */
#include "support/Process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace enginetest {
namespace {

// "NAME=value" strings: ours, with the command's settings replacing or joining them.
std::vector<std::string> childEnvironment(const Command& command) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [setName, value] : command.environment) {
            replaced = replaced || setName == name;
        }
        // An inherited value that the command sets is left out, as a lookup in the child could
        // otherwise find it first.
        if (!replaced) {
            entries.push_back(entry);
        }
    }
    for (const auto& [name, value] : command.environment) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The array ends in null, as posix_spawnp requires. The pointers reach into strings, which must
// outlive the call and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// The lines a sanitizer prints when it found something (a leak, a bad access, undefined
// behaviour); empty when there are none.
std::string sanitizerReport(const std::string& output) {
    // Markers are tried in this order, not by their place in the output. The report runs from the
    // start of the marker's line to the end of the output; on the very first line rfind finds no
    // newline, hence the 0.
    for (const char* marker :
         {"ERROR: LeakSanitizer", "ERROR: AddressSanitizer", "runtime error:"}) {
        const auto at = output.find(marker);
        if (at != std::string::npos) {
            return output.substr(
                output.rfind('\n', at) == std::string::npos ? 0 : output.rfind('\n', at) + 1);
        }
    }
    return {};
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Owns one descriptor. -1 means none, so the unused pipe ends of the outputFile case need no
// special handling.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

private:
    int fd_;
};

} // namespace

ProcessResult runProcess(const Command& command) {
    std::vector<std::string> argvStrings{command.program.string()};
    argvStrings.insert(argvStrings.end(), command.arguments.begin(), command.arguments.end());
    std::vector<std::string> envStrings = childEnvironment(command);
    std::vector<char*> argv = pointers(argvStrings);
    std::vector<char*> envp = pointers(envStrings);

    ProcessResult result;
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    int pipeFds[2] = {-1, -1};
    if (command.outputFile.empty()) {
        // O_CLOEXEC keeps the pipe's own descriptors out of the child's program; the copy that
        // dup2 makes stays open.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            result.output = std::string("cannot make a pipe: ") + std::strerror(errno);
            return result;
        }
    }
    Fd readEnd(pipeFds[0]);
    Fd writeEnd(pipeFds[1]);
    if (command.outputFile.empty()) {
        posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    } else {
        // Opened before any change of folder, so a relative file is relative to this process.
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO,
                                         std::filesystem::absolute(command.outputFile).c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // Must follow the setup of standard output, so that errors go to the same pipe or file.
    posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
    std::string program = command.program.string();
    if (!command.workingDir.empty()) {
        posix_spawn_file_actions_addchdir_np(actions.get(), command.workingDir.c_str());
        // The folder changes before the program is started, so a relative path such as build/game
        // is made absolute here. A bare name is left for the PATH lookup.
        if (command.program.has_parent_path()) {
            program = std::filesystem::absolute(command.program).string();
        }
    }

    pid_t pid = -1;
    const int spawned =
        ::posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), envp.data());
    // As long as this process holds a write end, read would not see the end of the output.
    writeEnd.reset();
    // posix_spawnp returns its error number instead of setting errno. exitCode is still -1 here.
    if (spawned != 0) {
        result.output = "cannot start " + program + ": " + std::strerror(spawned);
        return result;
    }
    // Drained before waitpid: a child that fills the pipe would block and never exit.
    if (readEnd.get() >= 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
            if (n > 0) {
                result.output.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return result;
        }
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // SIGKILL is signal 9, so a killed child gives 128 + 9 = 137.
        result.exitCode = 128 + WTERMSIG(status);
    }
    if (!command.outputFile.empty()) {
        std::ifstream in(command.outputFile, std::ios::binary);
        result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string report = sanitizerReport(result.output);
    if (!report.empty()) {
        ADD_FAILURE() << program << " reported:\n" << report;
    }
    return result;
}

} // namespace enginetest
