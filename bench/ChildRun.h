#pragma once
// Runs a whole program as a child process (through peak_of) and reads the system's accounting of
// it: wall time from start to exit, CPU time and peak resident memory.

#include <map>
#include <string>
#include <vector>

namespace bench {

struct ChildFigures {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
    int exitCode = -1;
};

// argv[0] is the program's path. `env` entries replace or add to this process's environment;
// an empty value removes the variable. Output goes to /dev/null.
ChildFigures runChild(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env = {});

} // namespace bench
