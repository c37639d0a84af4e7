#pragma once
// Reads a store's file behind the store's back, so tests check what really landed on disk.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <filesystem>
#include <string>
#include <vector>

namespace inspect {

// Waits out the game's own writers (the scratch-state saver thread) rather than fail as busy.
inline SQLite::Database open(const std::filesystem::path& file) {
    return SQLite::Database(file.string(), SQLite::OPEN_READWRITE, 10000);
}

inline std::vector<std::string> strings(const std::filesystem::path& file, const std::string& sql) {
    SQLite::Database db = open(file);
    SQLite::Statement query(db, sql);
    std::vector<std::string> out;
    while (query.executeStep()) {
        out.push_back(query.getColumn(0).getString());
    }
    return out;
}

inline long long number(const std::filesystem::path& file, const std::string& sql) {
    SQLite::Database db = open(file);
    SQLite::Statement query(db, sql);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

inline void exec(const std::filesystem::path& file, const std::string& sql) {
    SQLite::Database db = open(file);
    db.exec(sql);
}

// Makes the store refuse one kind of write (`event`: "insert on log", "update of settled on
// ticket", ...) with SQLite's own words, as a full disk or a broken file would mid-posting.
inline void refuseWrites(const std::filesystem::path& file, const std::string& event,
                         const std::string& says = "disk I/O error") {
    exec(file, "create trigger refuse before " + event + " begin select raise(abort, '" + says +
                   "'); end;");
}

inline void allowWrites(const std::filesystem::path& file) {
    exec(file, "drop trigger refuse");
}

} // namespace inspect
