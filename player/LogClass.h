#pragma once
// One points-history row; each field holds the column of the same name.

#include <cstdint>
#include <string>

struct LogClass {
    std::int32_t id = 0;
    std::string datelog; // "yyyy/MM/dd"
    std::string timelog; // "HH:mm:ss"
    std::int32_t amountp = 0;
    std::int32_t amountn = 0;
    std::string info;

    bool operator==(const LogClass&) const = default;
};
