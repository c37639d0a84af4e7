#pragma once
// What the game hands to the social network and what comes back: small value types.
// Every result carries the two facts the game branches on, `cancelled` and `error`; a result
// with neither is a success.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The signed-in player. `tokenString` is a secret: it is never written to the debug log.
struct AccessToken {
    std::string userId;
    std::string tokenString;
    std::vector<std::string> permissions;
};

struct LoginResult {
    bool cancelled = false;
    std::string error; // empty when there is no error
    AccessToken accessToken;
    std::string playerName;
};

struct AppRequestParams {
    std::string message;
    std::vector<std::string> to; // empty: the player picks the friends
    std::vector<std::string> filters;
    std::vector<std::string> excludeIds;
    std::optional<int> maxRecipients;
    std::string data;
    std::string title;
};

struct AppRequestResult {
    bool cancelled = false;
    std::string error;
    // On success "request" holds the request's id and "to" the invited friends' ids as one
    // text separated by commas.
    std::map<std::string, std::string> resultDictionary;
};

struct FeedShareParams {
    std::string toId; // empty: the player's own wall
    std::string link;
    std::string linkName;
    std::string linkCaption;
    std::string linkDescription;
    std::string picture; // empty: none
    std::string mediaSource;
};

struct FeedShareResult {
    bool cancelled = false;
    std::string error;
    std::string postId; // set on success
};

struct ShareLinkParams {
    std::string contentUrl;
    std::string contentTitle;
    std::string contentDescription;
    std::string photoUrl; // empty: none
};

struct ShareLinkResult {
    bool cancelled = false;
    std::string error;
    std::string postId; // set on success
};

} // namespace engine
