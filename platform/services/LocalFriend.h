#pragma once
// One friend on the local social network's short list, as the invitation dialog shows it.

#include <string>

namespace engine {

struct LocalFriend {
    std::string id; // never contains a comma: invitations join the ids with commas
    std::string name;
};

} // namespace engine
