#pragma once
// The player store over "scratch.db" in the app's data folder: the settings row and the points
// history. No connection is kept between operations; each opens its own and releases it on every
// path. SQLite's failures surface as StoreError; nothing here catches, logs or retries them.

#include "player/ColumnValues.h"
#include "player/LogClass.h"
#include "player/SettingsClass.h"
#include "player/StoreWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Database {
public:
    using Writer = StoreWriter;

    inline static const std::string TABLE_SETTINGS = "settings";
    inline static const std::string SETTINGS_USER = "user";
    inline static const std::string SETTINGS_LAST_LOGIN_DATE = "lastlogindate";
    inline static const std::string SETTINGS_TOTAL_AMOUNT = "totalamount";

    inline static const std::string TABLE_LOG = "log";
    inline static const std::string LOG_ID = "id";
    inline static const std::string LOG_DATE = "datelog";
    inline static const std::string LOG_TIME = "timelog";
    inline static const std::string LOG_AMOUNT_P = "amountp";
    inline static const std::string LOG_AMOUNT_N = "amountn";
    inline static const std::string LOG_INFO = "info";

    inline static const std::string LOG_INFO_DAILY_BONUS = "Daily bonus";
    inline static const std::string LOG_INFO_FIRST_TIME_BONUS = "First Time bonus";
    inline static const std::string LOG_INFO_BOUGHT_SCRATCH = "You bought new Scratch Game";
    inline static const std::string LOG_INFO_WON = "You won QX points while playing";
    inline static const std::string LOG_INFO_FB_INVITE = "You invited friends ";
    inline static const std::string LOG_INFO_FB_SHARE = "You posted to your wall";

    // dataFolder is the app's persistent data folder. With createDB the tables are created when
    // missing (throws StoreError when that fails); without it the constructor touches no file.
    Database(const std::string& dataFolder, bool createDB);

    // Inserts one row; data's entries give the columns in the order they were added, each value
    // bound as text. Throws std::invalid_argument for an empty row before any connection opens.
    void insertRecord(const std::string& table, const ColumnValues& data);

    // Sets column key to value in every row that matches where (column = value for each entry);
    // an empty where updates every row.
    void updateSingleRecord(const std::string& table, const std::string& key,
                            const std::string& value, const ColumnValues& where = {});

    // The newest 100 history rows at most, newest first.
    std::vector<LogClass> GetAllLog() const;

    // The first settings row, or a fresh record when there is none.
    SettingsClass getSettings() const;

    // Whether the settings table holds a row: a stored player. No row means a first run, unless
    // the history holds rows: that store, like one with two settings rows, is damaged and throws
    // StoredValueError.
    bool hasSettings() const;

    // Runs work's writes on one connection in one transaction: committed when work returns,
    // rolled back entirely when it throws (the exception goes on to the caller). A points posting
    // goes through here so that a balance never changes without its history row, or back.
    void atomically(const std::function<void(Writer&)>& work);

    // The column-to-value row of one history posting, in the store's column order: date
    // "yyyy/MM/dd", time "HH:mm:ss", points added, points taken (positive), description.
    static ColumnValues historyRow(const std::string& date, const std::string& time,
                                   std::int32_t added, std::int32_t taken, const std::string& info);

    // "URI=file:" followed by the data folder and "/scratch.db".
    const std::string& getDbPath() const noexcept { return dbPath; }

private:
    void InitializeDB();

    std::string dbPath;
};
