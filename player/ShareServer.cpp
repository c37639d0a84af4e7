/*
 * Falls back to the built-in address when the setting file is missing, empty, over-long or does
 * not start with a web scheme.
 */
#include "player/ShareServer.h"

#include "platform/core/Log.h"

#include <fstream>
#include <string>

std::string shareServerBaseAddress(const std::string& dataFolder) {
    std::ifstream in(dataFolder + "/" + SHARE_SERVER_FILE);
    std::string line;
    if (in && std::getline(in, line)) {
        if (line.size() > SHARE_SERVER_MAX_LENGTH) {
            engine::Log::error("The share server address in " + std::string(SHARE_SERVER_FILE) +
                               " is " + std::to_string(line.size()) + " characters long (at most " +
                               std::to_string(SHARE_SERVER_MAX_LENGTH) + "); the default is used");
            return SHARE_SERVER_DEFAULT;
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '/')) {
            line.pop_back();
        }
        // Only a web address is a base address; anything else falls back to the default.
        if (line.starts_with("https://") || line.starts_with("http://")) {
            return line;
        }
    }
    return SHARE_SERVER_DEFAULT;
}
