#pragma once
// The settings row as the game holds it in memory: name, date of the last daily reward, balance.

#include <cstdint>
#include <optional>
#include <string>

struct SettingsClass {
    std::optional<std::string> name;      // absent until the player has entered one
    std::optional<std::string> lastLogin; // "yyyy/MM/dd", absent until the first run
    std::int32_t amount = 0;              // the balance of QX points

    bool operator==(const SettingsClass&) const = default;
};
