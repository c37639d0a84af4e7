#include "player/ShareServer.h"

#include <fstream>

std::string shareServerBaseAddress(const std::string& dataFolder) {
    std::ifstream in(dataFolder + "/" + SHARE_SERVER_FILE);
    std::string line;
    if (in && std::getline(in, line)) {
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
