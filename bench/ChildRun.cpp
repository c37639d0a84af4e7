/*
 * Runs a program to its end through a launcher and gathers its figures from two places: wall time
 * and exit code from waiting on the child, peak memory and processor time from a report file the
 * launcher fills in. The call blocks until the child is done.
 */
#include "ChildRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// Entries in env replace inherited variables of the same name, and an empty value removes one:
// {"A", "1"} sets A, {"A", ""} starts the child without it.
ChildFigures runChild(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string var(*e);
        const auto eq = var.find('=');
        if (env.find(var.substr(0, eq)) == env.end()) {
            vars.push_back(var);
        }
    }
    for (const auto& [name, value] : env) {
        if (!value.empty()) {
            vars.push_back(name + "=" + value);
        }
    }
    // Through the small launcher, which reports the program's own figures.
    char report[] = "/tmp/scratch-peak-XXXXXX";
    const int fd = mkstemp(report);
    if (fd < 0) {
        throw std::runtime_error("cannot make a report file");
    }
    // Only the name is needed from here on, as the launcher gets the path as its first argument.
    close(fd);
    std::vector<std::string> launched{PEAK_OF_BINARY, report};
    launched.insert(launched.end(), argv.begin(), argv.end());
    std::vector<char*> cargs;
    for (const auto& a : launched) {
        // These pointers lead into the strings of launched, which must not change or go away
        // before the spawn.
        cargs.push_back(const_cast<char*>(a.c_str()));
    }
    cargs.push_back(nullptr);
    std::vector<char*> cenv;
    for (auto& v : vars) {
        cenv.push_back(v.data());
    }
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so the message is made from spawned and not
    // from errno.
    const int spawned = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        throw std::runtime_error("lost the child " + argv[0]);
    }
    const auto end = std::chrono::steady_clock::now();
    ChildFigures f;
    f.wallSeconds = std::chrono::duration<double>(end - start).count();
    // A child ended by a signal has no exit code and counts as -1.
    f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    long peakKb = 0;
    double user = 0;
    double system = 0;
    if (FILE* in = std::fopen(report, "r")) {
        // An incomplete report also turns the result into -1, even after a normal exit, so partial
        // figures are not taken for good ones.
        if (std::fscanf(in, "%ld %lf %lf", &peakKb, &user, &system) != 3) {
            f.exitCode = -1;
        }
        std::fclose(in);
    }
    std::remove(report);
    f.cpuSeconds = user + system;
    f.peakMiB = static_cast<double>(peakKb) / 1024.0;
    return f;
}

} // namespace bench
