// peak_of FILE PROGRAM [ARG ...]: runs the program and writes its peak resident kilobytes and
// its user and system seconds to FILE; exits with the program's code. A small process of its
// own, so the figures are the program's and not those of the large process that started it
// (a child's peak starts from its parent's).

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: peak_of FILE PROGRAM [ARG ...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return 126;
    }
    if (FILE* out = std::fopen(argv[1], "w")) {
        std::fprintf(
            out, "%ld %ld.%06ld %ld.%06ld\n", usage.ru_maxrss,
            static_cast<long>(usage.ru_utime.tv_sec), static_cast<long>(usage.ru_utime.tv_usec),
            static_cast<long>(usage.ru_stime.tv_sec), static_cast<long>(usage.ru_stime.tv_usec));
        std::fclose(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
