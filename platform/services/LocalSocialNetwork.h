#pragma once
// Our own stand-in for the social network's SDK on a desktop: a local player signs in, invites
// friends from a short list and posts to a local wall. Every request succeeds when it can and
// answers at the next poll, as the SDK's dialogs would. The login, the friend list, the
// invitations and the posts are kept in "socialnetwork.json" in the data folder.

#include "platform/services/CallbackQueue.h"
#include "platform/services/JsonStateFile.h"
#include "platform/services/SocialNetwork.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct LocalFriend {
    std::string id; // never contains a comma: invitations join the ids with commas
    std::string name;
};

struct LocalInvitation {
    std::string requestId;
    std::vector<std::string> to;
    std::string message;
    std::string title;
    std::string data;
};

// A wall post: a feed post ("feed") or a shared link ("link").
struct LocalPost {
    std::string postId;
    std::string kind;
    std::string toId;
    std::string link;
    std::string name;
    std::string caption;
    std::string description;
    std::string picture;
};

struct LocalSocialNetworkOptions {
    std::string appId = "fizzgrove-local"; // the application identity, a setting
    std::string playerId = "local-player";
    std::string playerName = "Player";
    // The friend list of a fresh start; a state file's own list wins.
    std::vector<LocalFriend> friends = {{"local-friend-1", "Alex"},
                                        {"local-friend-2", "Maria"},
                                        {"local-friend-3", "Nikos"},
                                        {"local-friend-4", "Sofia"},
                                        {"local-friend-5", "Yannis"}};
    // The newest invitations and posts kept in the file; ids keep counting past the ones dropped.
    std::size_t keptRecords = 200;
};

class LocalSocialNetwork final : public SocialNetwork {
public:
    static constexpr const char* STATE_FILE_NAME = "socialnetwork.json";

    explicit LocalSocialNetwork(const std::filesystem::path& dataFolder,
                                LocalSocialNetworkOptions options = {});

    // The local service draws no screens over the game, so it never calls the hide callback.
    void init(InitCallback onInitComplete, HideCallback onHide) override;
    bool isInitialized() const override { return initialized_; }
    void activateApp() override;
    // Only an initialised SDK reports its stored login.
    bool isLoggedIn() const override { return initialized_ && loggedIn_; }
    void logInWithReadPermissions(std::vector<std::string> permissions,
                                  LoginCallback onResult) override;
    void logOut() override;
    // Invites `params.to`, or every friend on the list when it is empty, less `excludeIds`, at
    // most `maxRecipients`.
    void appRequest(AppRequestParams params, AppRequestCallback onResult) override;
    void feedShare(FeedShareParams params, FeedShareCallback onResult) override;
    void shareLink(ShareLinkParams params, ShareLinkCallback onResult) override;
    void poll() override { queue_.deliver(); }
    void discardPendingCallbacks() override { queue_.discardDeliveries(); }

    // What the service holds, for its dialogs and for tests.
    const std::string& playerId() const { return playerId_; }
    const std::string& playerName() const { return playerName_; }
    const std::vector<std::string>& permissions() const { return permissions_; }
    const std::vector<LocalFriend>& friends() const { return friends_; }
    const std::vector<LocalInvitation>& invitations() const { return invitations_; }
    const std::vector<LocalPost>& posts() const { return posts_; }
    long long activations() const { return activations_; }
    const std::filesystem::path& stateFile() const { return file_.path(); }

private:
    void readState(const nlohmann::json& doc);
    nlohmann::json stateDocument() const;
    void save();
    std::string refusal() const; // why a request cannot be served now; empty when it can
    LoginResult completeLogin(const std::vector<std::string>& permissions);
    AppRequestResult completeAppRequest(const AppRequestParams& params);
    std::string completePost(LocalPost post);

    LocalSocialNetworkOptions options_;
    JsonStateFile file_;
    CallbackQueue queue_{"Local social network"};
    bool initialized_ = false;

    // Kept in the state file.
    bool loggedIn_ = false;
    std::string playerId_;
    std::string playerName_;
    std::string token_;
    std::vector<std::string> permissions_;
    std::vector<LocalFriend> friends_;
    std::vector<LocalInvitation> invitations_;
    std::vector<LocalPost> posts_;
    long long nextRequest_ = 1;
    long long nextPost_ = 1;
    long long activations_ = 0;
};

} // namespace engine
