#include "platform/services/LocalSocialNetwork.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

using nlohmann::json;

const std::string LOG_PREFIX = "Local social network: ";

// A fresh secret per login; stands in for the SDK's access token.
std::string newToken() {
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string token = "local-";
    for (int i = 0; i < 32; ++i) {
        token += HEX[device() % 16];
    }
    return token;
}

std::vector<std::string> readTexts(const json& doc, const char* key) {
    std::vector<std::string> texts;
    if (doc.contains(key)) {
        for (const auto& item : doc.at(key)) {
            texts.push_back(item.get<std::string>());
        }
    }
    return texts;
}

long long readCounter(const json& doc, const char* key, long long fallback) {
    const long long value = doc.value(key, fallback);
    if (value < 0) {
        throw std::out_of_range(std::string("negative \"") + key + "\"");
    }
    return value;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

template <class Record> void keepNewest(std::vector<Record>& records, std::size_t kept) {
    if (records.size() > kept) {
        records.erase(records.begin(),
                      records.begin() + static_cast<std::ptrdiff_t>(records.size() - kept));
    }
}

} // namespace

LocalSocialNetwork::LocalSocialNetwork(const std::filesystem::path& dataFolder,
                                       LocalSocialNetworkOptions options)
    : options_(std::move(options)), file_(dataFolder / STATE_FILE_NAME, "Local social network"),
      playerId_(options_.playerId), playerName_(options_.playerName), friends_(options_.friends) {
    if (!file_.load([this](const json& doc) { readState(doc); })) {
        // The reader may have stopped half-way through a bad file.
        loggedIn_ = false;
        token_.clear();
        permissions_.clear();
        playerId_ = options_.playerId;
        playerName_ = options_.playerName;
        friends_ = options_.friends;
        invitations_.clear();
        posts_.clear();
        nextRequest_ = 1;
        nextPost_ = 1;
        activations_ = 0;
    }
}

void LocalSocialNetwork::readState(const json& doc) {
    if (!doc.is_object()) {
        throw std::invalid_argument("the state is not an object");
    }
    loggedIn_ = doc.value("loggedIn", false);
    token_ = doc.value("token", std::string());
    permissions_ = readTexts(doc, "permissions");
    if (doc.contains("player")) {
        const json& player = doc.at("player");
        playerId_ = player.at("id").get<std::string>();
        playerName_ = player.at("name").get<std::string>();
    }
    if (doc.contains("friends")) {
        friends_.clear();
        for (const auto& item : doc.at("friends")) {
            LocalFriend friendEntry{item.at("id").get<std::string>(),
                                    item.value("name", std::string())};
            if (friendEntry.id.empty() || friendEntry.id.find(',') != std::string::npos) {
                throw std::invalid_argument("a friend id is empty or holds a comma");
            }
            friends_.push_back(std::move(friendEntry));
        }
    }
    invitations_.clear();
    if (doc.contains("invitations")) {
        for (const auto& item : doc.at("invitations")) {
            invitations_.push_back({item.at("request").get<std::string>(), readTexts(item, "to"),
                                    item.value("message", std::string()),
                                    item.value("title", std::string()),
                                    item.value("data", std::string())});
        }
    }
    posts_.clear();
    if (doc.contains("posts")) {
        for (const auto& item : doc.at("posts")) {
            posts_.push_back(
                {item.at("id").get<std::string>(), item.at("kind").get<std::string>(),
                 item.value("toId", std::string()), item.value("link", std::string()),
                 item.value("name", std::string()), item.value("caption", std::string()),
                 item.value("description", std::string()), item.value("picture", std::string())});
        }
    }
    nextRequest_ = readCounter(doc, "nextRequest", 1);
    nextPost_ = readCounter(doc, "nextPost", 1);
    activations_ = readCounter(doc, "activations", 0);
    if (loggedIn_ && token_.empty()) {
        token_ = newToken();
    }
}

json LocalSocialNetwork::stateDocument() const {
    json doc = json::object();
    doc["appId"] = options_.appId;
    doc["loggedIn"] = loggedIn_;
    if (loggedIn_) {
        doc["token"] = token_;
    }
    doc["permissions"] = permissions_;
    doc["player"] = {{"id", playerId_}, {"name", playerName_}};
    doc["friends"] = json::array();
    for (const auto& f : friends_) {
        doc["friends"].push_back({{"id", f.id}, {"name", f.name}});
    }
    doc["invitations"] = json::array();
    for (const auto& inv : invitations_) {
        doc["invitations"].push_back({{"request", inv.requestId},
                                      {"to", inv.to},
                                      {"message", inv.message},
                                      {"title", inv.title},
                                      {"data", inv.data}});
    }
    doc["posts"] = json::array();
    for (const auto& post : posts_) {
        doc["posts"].push_back({{"id", post.postId},
                                {"kind", post.kind},
                                {"toId", post.toId},
                                {"link", post.link},
                                {"name", post.name},
                                {"caption", post.caption},
                                {"description", post.description},
                                {"picture", post.picture}});
    }
    doc["nextRequest"] = nextRequest_;
    doc["nextPost"] = nextPost_;
    doc["activations"] = activations_;
    return doc;
}

void LocalSocialNetwork::save() {
    file_.save(stateDocument());
}

void LocalSocialNetwork::init(InitCallback onInitComplete, HideCallback) {
    queue_.post([this, onInitComplete = std::move(onInitComplete)]() -> CallbackQueue::Delivery {
        if (!initialized_) {
            initialized_ = true;
            Log::info(LOG_PREFIX + "initialised for app " + options_.appId);
        }
        return onInitComplete;
    });
}

void LocalSocialNetwork::activateApp() {
    ++activations_;
    save();
}

std::string LocalSocialNetwork::refusal() const {
    if (!initialized_) {
        return "The social network is not initialised";
    }
    if (!loggedIn_) {
        return "No player is logged in";
    }
    return {};
}

void LocalSocialNetwork::logInWithReadPermissions(std::vector<std::string> permissions,
                                                  LoginCallback onResult) {
    queue_.post([this, permissions = std::move(permissions),
                 onResult = std::move(onResult)]() -> CallbackQueue::Delivery {
        LoginResult result = completeLogin(permissions);
        if (!onResult) {
            return {};
        }
        return [onResult, result = std::move(result)] { onResult(result); };
    });
}

LoginResult LocalSocialNetwork::completeLogin(const std::vector<std::string>& permissions) {
    LoginResult result;
    if (!initialized_) {
        result.error = "The social network is not initialised";
        return result;
    }
    if (!loggedIn_) {
        loggedIn_ = true;
        token_ = newToken();
        permissions_.clear();
    }
    for (const auto& permission : permissions) {
        if (!contains(permissions_, permission)) {
            permissions_.push_back(permission);
        }
    }
    save();
    Log::info(LOG_PREFIX + "logged in as " + playerId_);
    result.accessToken = {playerId_, token_, permissions_};
    result.playerName = playerName_;
    return result;
}

void LocalSocialNetwork::logOut() {
    if (!loggedIn_) {
        return;
    }
    loggedIn_ = false;
    token_.clear();
    permissions_.clear();
    save();
    Log::info(LOG_PREFIX + "logged out");
}

void LocalSocialNetwork::appRequest(AppRequestParams params, AppRequestCallback onResult) {
    queue_.post([this, params = std::move(params),
                 onResult = std::move(onResult)]() -> CallbackQueue::Delivery {
        AppRequestResult result = completeAppRequest(params);
        if (!onResult) {
            return {};
        }
        return [onResult, result = std::move(result)] { onResult(result); };
    });
}

AppRequestResult LocalSocialNetwork::completeAppRequest(const AppRequestParams& params) {
    AppRequestResult result;
    result.error = refusal();
    if (!result.error.empty()) {
        return result;
    }
    if (params.maxRecipients && *params.maxRecipients < 1) {
        result.error = "The maximum number of recipients must be at least 1";
        return result;
    }
    std::vector<std::string> chosen;
    if (params.to.empty()) {
        for (const auto& f : friends_) {
            chosen.push_back(f.id);
        }
    } else {
        for (const auto& id : params.to) {
            const bool known = std::any_of(friends_.begin(), friends_.end(),
                                           [&](const LocalFriend& f) { return f.id == id; });
            if (!known) {
                result.error = "Not a friend of the player: " + id;
                return result;
            }
            if (!contains(chosen, id)) {
                chosen.push_back(id);
            }
        }
    }
    std::erase_if(chosen, [&](const std::string& id) { return contains(params.excludeIds, id); });
    if (params.maxRecipients && chosen.size() > static_cast<std::size_t>(*params.maxRecipients)) {
        chosen.resize(static_cast<std::size_t>(*params.maxRecipients));
    }
    if (chosen.empty()) {
        result.error = "There are no friends to invite";
        return result;
    }

    const std::string requestId = "request-" + std::to_string(nextRequest_++);
    std::string joined;
    for (const auto& id : chosen) {
        joined += (joined.empty() ? "" : ",") + id;
    }
    invitations_.push_back({requestId, chosen, params.message, params.title, params.data});
    keepNewest(invitations_, options_.keptRecords);
    save();
    Log::info(LOG_PREFIX + "invited " + std::to_string(chosen.size()) + " friends");
    result.resultDictionary = {{"request", requestId}, {"to", joined}};
    return result;
}

std::string LocalSocialNetwork::completePost(LocalPost post) {
    post.postId = playerId_ + "_" + std::to_string(nextPost_++);
    const std::string id = post.postId;
    posts_.push_back(std::move(post));
    keepNewest(posts_, options_.keptRecords);
    save();
    Log::info(LOG_PREFIX + "posted " + id);
    return id;
}

void LocalSocialNetwork::feedShare(FeedShareParams params, FeedShareCallback onResult) {
    queue_.post([this, params = std::move(params),
                 onResult = std::move(onResult)]() -> CallbackQueue::Delivery {
        FeedShareResult result;
        result.error = refusal();
        if (result.error.empty()) {
            result.postId =
                completePost({"", "feed", params.toId, params.link, params.linkName,
                              params.linkCaption, params.linkDescription, params.picture});
        }
        if (!onResult) {
            return {};
        }
        return [onResult, result = std::move(result)] { onResult(result); };
    });
}

void LocalSocialNetwork::shareLink(ShareLinkParams params, ShareLinkCallback onResult) {
    queue_.post([this, params = std::move(params),
                 onResult = std::move(onResult)]() -> CallbackQueue::Delivery {
        ShareLinkResult result;
        result.error = refusal();
        if (result.error.empty()) {
            result.postId = completePost({"", "link", "", params.contentUrl, params.contentTitle,
                                          "", params.contentDescription, params.photoUrl});
        }
        if (!onResult) {
            return {};
        }
        return [onResult, result = std::move(result)] { onResult(result); };
    });
}

} // namespace engine
