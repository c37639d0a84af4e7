/*
 * Runs the game with a chosen kill point, starts it again and reports what in the player store
 * does not add up. The kill point reaches the child through environment variables, and the child's
 * printed output tells whether the kill took place and which store writes were made. The ledger
 * check reads the store with plain SQL and returns violations as text, so an empty list means that
 * none was found. The caller's extra checks add to the same list.
 */
#include "support/KillHarness.h"

#include "platform/device/KillPoint.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <sstream>

namespace enginetest {
namespace {

constexpr int KILLED_EXIT = 128 + 9; // what the shell reports for a child ended by SIGKILL

// Keeps what follows the first ": " in each line that begins with "store write ", in the order
// printed. For example, "store write 3: insert" gives "insert"; a line without that separator is
// kept whole.
std::vector<std::string> tracedWrites(const std::string& output) {
    std::vector<std::string> writes;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with("store write ")) {
            continue;
        }
        const auto colon = line.find(": ");
        writes.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
    }
    return writes;
}

// This text is searched for in the child's output, for example "killed at frame 12". Rewording
// describe alone would make runWithKillPoint miss kills that took place.
std::string killLine(const KillPoint& point) {
    return "killed " + describe(point);
}

} // namespace

std::string describe(const KillPoint& point) {
    return (point.kind == KillPoint::Kind::AfterStoreWrite ? "after store write " : "at frame ") +
           std::to_string(point.n);
}

// run is taken by value, so the output file and settings added here do not reach the caller's
// copy.
KilledRun runWithKillPoint(GameRun run, const KillPoint& point) {
    // The output is needed to recognise the kill, so a run that would throw it away gets a file
    // beside its script.
    if (run.output.empty()) {
        run.output = run.script.string() + ".output";
    }
    // Store writes are traced in every trial, so a failure message can say what was hit.
    run.environment.emplace_back(
        engine::killpoint::AFTER_STORE_WRITE,
        point.kind == KillPoint::Kind::AfterStoreWrite ? std::to_string(point.n) : "0");
    if (point.kind == KillPoint::Kind::AtFrame) {
        run.environment.emplace_back(engine::killpoint::AT_FRAME, std::to_string(point.n));
    }
    run.environment.emplace_back(engine::killpoint::NO_DRAWING, "1");
    KilledRun result;
    result.exitCode = runGame(run);
    result.output = readWholeFile(run.output);
    result.storeWrites = tracedWrites(result.output);
    // The exit code alone is not enough, as a SIGKILL from elsewhere also gives 137, so the
    // child's own line is required too. Point 0 never counts as a kill.
    result.killed = point.n > 0 && result.exitCode == KILLED_EXIT &&
                    result.output.find(killLine(point)) != std::string::npos;
    return result;
}

std::vector<std::string> storeWritesOf(const GameRun& run) {
    // Number 0 asks for tracing without a kill, so the list holds the writes of an unbroken run.
    return runWithKillPoint(run, {KillPoint::Kind::AfterStoreWrite, 0}).storeWrites;
}

std::vector<std::string> ledgerViolations(const std::filesystem::path& dataDir) {
    const auto file = dataDir / "scratch.db";
    // A kill before the store was created leaves nothing to check, which is no violation.
    if (!std::filesystem::exists(file)) {
        return {};
    }
    std::vector<std::string> violations;
    try {
        // Read-write, as the game opens it: a journal left by the kill is rolled back here.
        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
        const auto text = [&](const std::string& sql) {
            SQLite::Statement q(db, sql);
            return q.executeStep() ? q.getColumn(0).getString() : std::string();
        };
        const auto number = [&](const std::string& sql) {
            SQLite::Statement q(db, sql);
            return q.executeStep() ? q.getColumn(0).getInt64() : 0LL;
        };
        const std::string integrity = text("pragma integrity_check");
        if (integrity != "ok") {
            violations.push_back("integrity_check: " + integrity);
        }
        // A kill can come before a table exists, and querying a missing table would throw, so a
        // missing one counts as having no rows.
        const bool hasSettings = number("select count(*) from sqlite_master where name = "
                                        "'settings'") == 1;
        const bool hasLog = number("select count(*) from sqlite_master where name = 'log'") == 1;
        const long long settingsRows = hasSettings ? number("select count(*) from settings") : 0;
        if (settingsRows > 1) {
            violations.push_back(std::to_string(settingsRows) + " settings rows");
        }
        const long long welcomeRows =
            hasLog ? number("select count(*) from log where info = 'First Time bonus'") : 0;
        // Each settings row must have its welcome row: one without the other means that the two
        // were not stored together.
        if (welcomeRows != settingsRows) {
            violations.push_back(std::to_string(welcomeRows) + " welcome rows for " +
                                 std::to_string(settingsRows) + " settings rows");
        }
        // In SQL a sum over no rows is null, hence the coalesce. With 500 in and 25 out the
        // history gives 475, which the balance must equal.
        const long long history =
            hasLog ? number("select coalesce(sum(amountp), 0) - coalesce(sum(amountn), 0) "
                            "from log")
                   : 0;
        long long balance = 0;
        if (settingsRows > 0) {
            // SQLite can hold text in a column declared INTEGER, and reading it as a number would
            // convert it without complaint, so the stored type is checked first.
            if (text("select typeof(totalamount) from settings limit 1") != "integer") {
                violations.push_back("the balance is not an integer: '" +
                                     text("select totalamount from settings limit 1") + "'");
            }
            balance = number("select totalamount from settings limit 1");
        }
        if (balance != history) {
            violations.push_back("balance " + std::to_string(balance) +
                                 " but the history adds up to " + std::to_string(history));
        }
        if (balance < 0) {
            violations.push_back("negative balance " + std::to_string(balance));
        }
    } catch (const SQLite::Exception& e) {
        // Violations found before the exception stay in the list.
        violations.push_back(std::string("the store cannot be read: ") + e.what());
    }
    return violations;
}

KillTrial killRestartAndCheck(const GameRun& run, const KillPoint& point, const GameRun& restart,
                              const std::vector<StoreCheck>& extraChecks) {
    KillTrial trial;
    trial.point = point;
    trial.killed = runWithKillPoint(run, point).killed;

    GameRun again = restart;
    if (again.output.empty()) {
        // The separate suffix keeps the restart from overwriting the killed run's output when both
        // use the same script.
        again.output = again.script.string() + ".restart-output";
    }
    again.environment.emplace_back(engine::killpoint::NO_DRAWING, "1");
    const int code = runGame(again);
    // Code 3 means that a script target was missing, which says nothing about the store, so it is
    // let through.
    if (code != 0 && code != 3) {
        trial.violations.push_back("the restarted game ended with exit code " +
                                   std::to_string(code) + ": " + readWholeFile(again.output));
    }
    // The checks look in run's data folder, so restart has to name the same one for its effects to
    // be seen.
    for (std::string& v : ledgerViolations(run.dataDir)) {
        trial.violations.push_back(std::move(v));
    }
    for (const StoreCheck& check : extraChecks) {
        for (std::string& v : check(run.dataDir)) {
            trial.violations.push_back(std::move(v));
        }
    }
    return trial;
}

} // namespace enginetest
