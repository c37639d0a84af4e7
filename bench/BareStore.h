#pragma once
// The least a store write costs: one SQLite transaction of a history row and a balance update,
// on a file of its own with SQLite's defaults, through SQLite's C interface. What the floors of
// frames that post points (a settlement) do besides drawing.

#include "BenchFolder.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace bench {

class BareStore {
public:
    BareStore() {
        if (sqlite3_open((folder_ / "floor.db").string().c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("bare store: cannot open");
        }
        run("CREATE TABLE log (id INTEGER PRIMARY KEY, date TEXT, time TEXT, pointsadded TEXT, "
            "pointstaken TEXT, info TEXT);"
            "CREATE TABLE settings (id INTEGER PRIMARY KEY, totalamount TEXT);"
            "INSERT INTO settings (totalamount) VALUES ('500');");
    }
    ~BareStore() { sqlite3_close(db_); }
    BareStore(const BareStore&) = delete;
    BareStore& operator=(const BareStore&) = delete;

    void post() {
        run("BEGIN;"
            "INSERT INTO log (date, time, pointsadded, pointstaken, info) VALUES ('2026/12/23', "
            "'10:00:00', '50', '0', 'Won');"
            "UPDATE settings SET totalamount = '550';"
            "COMMIT;");
    }

private:
    void run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("bare store: ") + sqlite3_errmsg(db_));
        }
    }

    BenchFolder folder_;
    sqlite3* db_ = nullptr;
};

} // namespace bench
