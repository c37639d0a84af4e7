// A stretch of a player's year on one store: the real binary, headless, plays 200 tickets
// (Million and Half-Million in turn, every one scratched whole and settled), once with its data
// folder on disk and once on a RAM disk (/dev/shm) beside it, both at the same time so that
// they meet the same machine. Reported per ticket: what the store grew by (the whole file, and
// of it what the ticket table holds beside the history), the syncs on the main thread and on
// the others, the journal files made, the bytes written to the store's files; and the frames
// over 16.7 ms on each, with those slow on disk but not on the RAM disk.
//
// Syncs and writes are counted by strace in a second pair of runs, so that the frame figures
// are taken untraced.
//   SCRATCH_BENCH_TICKETS=N  plays N tickets instead of 200
//   SCRATCH_BENCH_GAME=PATH  plays another build's binary, for a figure from before a change

#include "ChildRun.h"

#include "BenchFolder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double FRAME_BUDGET_US = 16700.0;
const char* const RAM_DISK = "/dev/shm";
const char* const STRACE = "/usr/bin/strace";

int ticketCount() {
    const char* n = std::getenv("SCRATCH_BENCH_TICKETS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 200;
}

std::string gameBinary() {
    const char* game = std::getenv("SCRATCH_BENCH_GAME");
    return game != nullptr && *game != '\0' ? game : SCRATCH_GAME_BINARY;
}

const std::map<std::string, std::string> HEADLESS = {{"SDL_VIDEODRIVER", "offscreen"},
                                                     {"SDL_AUDIODRIVER", "dummy"}};

// Buy, read the info panel, scratch every cell; Escape leaves a win's panel or a loss's wait.
std::string playScript(int tickets) {
    std::string script;
    for (int n = 0; n < tickets; ++n) {
        script += n % 2 == 0 ? "tap ButtonMillion\n" : "tap ButtonHalfMillion\n";
        script += "wait 2.5\ntap ButtonPlay\nwait 0.6\nscratch Amount*\nwait 1\nkey escape\n"
                  "wait 1.5\n";
    }
    return script + "quit\n";
}

std::uintmax_t storeBytes(const fs::path& data) {
    std::uintmax_t bytes = 0;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path file = data / (std::string("scratch.db") + suffix);
        std::error_code missing;
        const std::uintmax_t size = fs::file_size(file, missing);
        bytes += missing ? 0 : size;
    }
    return bytes;
}

// A returning player with points for every ticket, in a fresh folder under `root`.
class SoakStore {
public:
    explicit SoakStore(const fs::path& root) : folder_(root) {
        std::ofstream(folder_ / "new.txt") << "frames 5\ntap ButtonRelevantAds\ntap InputName\n"
                                              "type Ann\ntap ButtonConfirm\nwait 4\nquit\n";
        std::ofstream(folder_ / "play.txt") << playScript(ticketCount());
        if (bench::runChild(game({"--input", (folder_ / "new.txt").string()}), HEADLESS).exitCode !=
            0) {
            throw std::runtime_error("the new player's run failed");
        }
        {
            // Closed before the size is taken: the last connection's close folds the log in.
            SQLite::Database db((data() / "scratch.db").string(), SQLite::OPEN_READWRITE);
            db.exec("update settings set totalamount = 1000000");
        }
        startBytes_ = storeBytes(data());
    }

    std::vector<std::string> game(std::vector<std::string> extra) const {
        std::vector<std::string> argv{gameBinary(),    "--headless", "--data-dir",
                                      data().string(), "--clock",    "2026/12/23 10:00:00",
                                      "--seed",        "35"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }
    std::vector<std::string> play(std::vector<std::string> extra = {}) const {
        extra.insert(extra.begin(), {"--input", (folder_ / "play.txt").string()});
        return game(extra);
    }
    fs::path data() const { return folder_ / "data"; }
    fs::path file(const std::string& name) const { return folder_ / name; }
    std::uintmax_t startBytes() const { return startBytes_; }

private:
    bench::BenchFolder folder_;
    std::uintmax_t startBytes_ = 0;
};

struct FrameFigures {
    std::vector<double> micros; // each frame's whole time, in frame order
    int slow() const {
        return static_cast<int>(std::count_if(micros.begin(), micros.end(),
                                              [](double us) { return us > FRAME_BUDGET_US; }));
    }
    double worstMs() const {
        return micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end()) / 1000.0;
    }
};

// --stats lines: frame, microseconds in scripts, in rendering, in all.
FrameFigures framesOf(const fs::path& stats) {
    FrameFigures f;
    std::ifstream in(stats);
    long frame = 0;
    double scripts = 0;
    double render = 0;
    double all = 0;
    while (in >> frame >> scripts >> render >> all) {
        f.micros.push_back(all);
    }
    return f;
}

struct StoreFigures {
    double logKB = 0;                // the write-ahead log's file at the run's end, if any
    double bytesPerTicket = 0;       // the store grew by, a ticket, once the log is folded in
    double ticketTablePerTicket = 0; // of the file, the ticket table's pages, a settled ticket
    double historyPerTicket = 0;     // the history's pages, a ticket
    long settled = 0;
};

StoreFigures storeOf(const SoakStore& store) {
    StoreFigures f;
    std::error_code none;
    const std::uintmax_t log = fs::file_size(store.data() / "scratch.db-wal", none);
    f.logKB = none ? 0 : static_cast<double>(log) / 1024.0;
    SQLite::Database db((store.data() / "scratch.db").string(), SQLite::OPEN_READWRITE);
    // The log's pages folded into the file, the log emptied: what stays of the play.
    db.exec("pragma wal_checkpoint(truncate)");
    f.settled = db.execAndGet("select count(*) from ticket where settled = 1").getInt64();
    const auto pages = [&](const char* table) {
        SQLite::Statement q(db, "select coalesce(sum(pgsize), 0) from dbstat where name = ?");
        q.bind(1, table);
        q.executeStep();
        return static_cast<double>(q.getColumn(0).getInt64());
    };
    const double tickets = static_cast<double>(std::max(1L, f.settled));
    f.bytesPerTicket = static_cast<double>(storeBytes(store.data()) - store.startBytes()) / tickets;
    f.ticketTablePerTicket = pages("ticket") / tickets;
    f.historyPerTicket = pages("log") / tickets;
    return f;
}

struct SyscallFigures {
    long mainSyncs = 0;
    long otherSyncs = 0;
    long journalsMade = 0;
    long storeBytesWritten = 0;
};

// strace -f -y output: "<tid> call(args) = result" (the tid padded with blanks), a call split by
// another thread's as
// "<tid> call(args <unfinished ...>" and "<tid> <... call resumed>) = result". The main
// thread is the one that ran execve.
SyscallFigures syscallsOf(const fs::path& trace) {
    SyscallFigures f;
    std::ifstream in(trace);
    std::string line;
    std::string mainTid;
    std::map<std::string, bool> writingStore; // a tid's unfinished pwrite64 is to the store
    const auto resultOf = [](const std::string& l) {
        const auto eq = l.rfind("= ");
        return eq == std::string::npos ? 0L : std::atol(l.c_str() + eq + 2);
    };
    while (std::getline(in, line)) {
        const std::string tid = line.substr(0, line.find(' '));
        const auto callAt = line.find_first_not_of(' ', tid.size()); // tids are padded
        if (callAt == std::string::npos) {
            continue;
        }
        const std::string call = line.substr(callAt);
        if (mainTid.empty() && call.starts_with("execve(")) {
            mainTid = tid;
        }
        if (call.starts_with("fsync(") || call.starts_with("fdatasync(")) {
            (tid == mainTid ? f.mainSyncs : f.otherSyncs) += 1;
        } else if (call.starts_with("openat(") && call.find("-journal\"") != std::string::npos &&
                   call.find("O_CREAT") != std::string::npos) {
            f.journalsMade += 1;
        } else if (call.starts_with("pwrite64(") || call.starts_with("write(")) {
            const bool store =
                call.find("/scratch.db") != std::string::npos &&
                call.substr(0, call.find('>')).find("scratch.db") != std::string::npos;
            if (call.find("<unfinished ...>") != std::string::npos) {
                writingStore[tid] = store;
            } else if (store) {
                f.storeBytesWritten += std::max(0L, resultOf(call));
            }
        } else if (call.starts_with("<... pwrite64 resumed>") ||
                   call.starts_with("<... write resumed>")) {
            if (writingStore[tid]) {
                f.storeBytesWritten += std::max(0L, resultOf(call));
            }
            writingStore[tid] = false;
        }
    }
    return f;
}

std::vector<std::string> traced(const fs::path& out, std::vector<std::string> argv) {
    std::vector<std::string> t{STRACE,
                               "-f",
                               "-qq",
                               "-y",
                               "--seccomp-bpf",
                               "-e",
                               "trace=execve,fsync,fdatasync,openat,pwrite64,write",
                               "-e",
                               "signal=none",
                               "-o",
                               out.string()};
    t.insert(t.end(), argv.begin(), argv.end());
    return t;
}

void report(benchmark::State& state, const std::string& where, const StoreFigures& s,
            const SyscallFigures& c, const FrameFigures& f) {
    const double tickets = static_cast<double>(std::max(1L, s.settled));
    state.counters[where + "_store_B_per_ticket"] = s.bytesPerTicket;
    state.counters[where + "_log_file_KB"] = s.logKB;
    state.counters[where + "_ticket_table_B_per_ticket"] = s.ticketTablePerTicket;
    state.counters[where + "_history_B_per_ticket"] = s.historyPerTicket;
    state.counters[where + "_syncs_main_per_ticket"] = static_cast<double>(c.mainSyncs) / tickets;
    state.counters[where + "_syncs_other_per_ticket"] = static_cast<double>(c.otherSyncs) / tickets;
    state.counters[where + "_journals_per_ticket"] = static_cast<double>(c.journalsMade) / tickets;
    state.counters[where + "_written_KB_per_ticket"] =
        static_cast<double>(c.storeBytesWritten) / 1024.0 / tickets;
    state.counters[where + "_frames_over_16.7ms"] = f.slow();
    state.counters[where + "_worst_frame_ms"] = f.worstMs();
}

void BM_StoreSoakOnDiskBesideRamDisk(benchmark::State& state) {
    if (!fs::is_directory(RAM_DISK) || !fs::exists(STRACE)) {
        state.SkipWithError("needs /dev/shm and strace");
        return;
    }
    for (auto _ : state) {
        // Frames, untraced, both at once.
        const SoakStore disk(fs::temp_directory_path());
        const SoakStore ram(RAM_DISK);
        auto diskRun = std::async(std::launch::async, [&] {
            return bench::runChild(disk.play({"--stats", disk.file("stats").string()}), HEADLESS);
        });
        const auto ramRun =
            bench::runChild(ram.play({"--stats", ram.file("stats").string()}), HEADLESS);
        const auto diskFigures = diskRun.get();
        if (diskFigures.exitCode != 0 || ramRun.exitCode != 0) {
            state.SkipWithError("a play run failed");
            return;
        }
        state.SetIterationTime(diskFigures.wallSeconds);
        // Syscalls, traced, on stores of their own.
        const SoakStore diskTraced(fs::temp_directory_path());
        const SoakStore ramTraced(RAM_DISK);
        auto diskTrace = std::async(std::launch::async, [&] {
            return bench::runChild(traced(diskTraced.file("trace"), diskTraced.play()), HEADLESS);
        });
        const auto ramTrace =
            bench::runChild(traced(ramTraced.file("trace"), ramTraced.play()), HEADLESS);
        if (diskTrace.get().exitCode != 0 || ramTrace.exitCode != 0) {
            state.SkipWithError("a traced run failed");
            return;
        }

        const FrameFigures diskFrames = framesOf(disk.file("stats"));
        const FrameFigures ramFrames = framesOf(ram.file("stats"));
        report(state, "disk", storeOf(disk), syscallsOf(diskTraced.file("trace")), diskFrames);
        report(state, "ram", storeOf(ram), syscallsOf(ramTraced.file("trace")), ramFrames);
        // The same script and seed play the same frames: frame n is the same moment in both.
        int diskOnly = 0;
        const std::size_t common = std::min(diskFrames.micros.size(), ramFrames.micros.size());
        for (std::size_t i = 0; i < common; ++i) {
            diskOnly +=
                diskFrames.micros[i] > FRAME_BUDGET_US && ramFrames.micros[i] <= FRAME_BUDGET_US
                    ? 1
                    : 0;
        }
        state.counters["frames"] = static_cast<double>(diskFrames.micros.size());
        state.counters["frames_slow_on_disk_only"] = diskOnly;
    }
}
BENCHMARK(BM_StoreSoakOnDiskBesideRamDisk)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
