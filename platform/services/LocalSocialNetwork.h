#pragma once
// Our own stand-in for the social network's SDK on a desktop: a local player signs in, invites
// friends from a short list and posts to a local wall. With a dialog host, sign-in, invitations
// and posts wait for the player's choice in the host's dialogs, one at a time, and the game is
// hidden while a dialog covers it; without one, every request succeeds when it can. Either way
// results arrive at a poll. The login, the friend list, the invitations and the posts are kept
// in "socialnetwork.json" in the data folder.

#include "platform/device/JsonStateFile.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/LocalFriend.h"
#include "platform/services/SocialDialogHost.h"
#include "platform/services/SocialNetwork.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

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

    // Sign-in, invitations and posts settled from now on wait for the host's dialogs; null: none.
    void setDialogHost(std::shared_ptr<SocialDialogHost> host) { host_ = std::move(host); }

    // `onHide` hears false when a dialog opens and true when it closes.
    void init(InitCallback onInitComplete, HideCallback onHide) override;
    bool isInitialized() const override { return initialized_; }
    void activateApp() override;
    // Only an initialised SDK reports its stored login.
    bool isLoggedIn() const override { return initialized_ && loggedIn_; }
    void logInWithReadPermissions(std::vector<std::string> permissions,
                                  LoginCallback onResult) override;
    void logOut() override;
    // Invites `params.to`, or every friend on the list when it is empty, less `excludeIds`, at
    // most `maxRecipients`. A dialog lists those friends (ticking `params.to`) and invites the
    // ones the player picks.
    void appRequest(AppRequestParams params, AppRequestCallback onResult) override;
    void feedShare(FeedShareParams params, FeedShareCallback onResult) override;
    void shareLink(ShareLinkParams params, ShareLinkCallback onResult) override;
    void poll() override;
    // Also drops the result of a dialog still open; requests that have not shown their dialog
    // yet end without one, as if cancelled. The game is shown again when that dialog closes.
    void discardPendingCallbacks() override;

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
    LoginResult completeLogin(const std::vector<std::string>& permissions,
                              const std::string& name = {});
    // The friends an invitation may go to before the cap; sets `error` when there are none.
    std::vector<std::string> recipients(const AppRequestParams& params, std::string& error) const;
    AppRequestResult completeAppRequest(const AppRequestParams& params);
    AppRequestResult completePickedInvitation(const AppRequestParams& params,
                                              const std::vector<std::string>& picked);
    AppRequestResult recordInvitation(const AppRequestParams& params,
                                      std::vector<std::string> chosen);
    std::string completePost(LocalPost post);
    template <class Result, class Callback>
    void confirmPost(LocalPost post, ConfirmRequest request, Callback onResult);

    // Dialogs open one at a time; the others wait their turn.
    void openDialog(std::function<void()> open);
    void dialogClosed();
    void showGame(bool shown) const;
    // Shows a dialog through the host when its turn comes. The player's answer counts once and
    // is settled into the request's result at the next poll; `cancelled` stands in for an
    // answer when no dialog can be shown.
    template <class Answer>
    void askHost(std::function<void(SocialDialogHost&, std::function<void(Answer)>)> ask,
                 std::function<CallbackQueue::Delivery(Answer)> settle, Answer cancelled);
    // Asks through the host, then delivers `complete`'s result for the player's answer, or a
    // cancelled one (logged as "<what> cancelled") when the player declined or no dialog could
    // be shown.
    template <class Result, class Answer, class Callback>
    void askThenDeliver(std::function<void(SocialDialogHost&, std::function<void(Answer)>)> ask,
                        const char* what, Callback onResult,
                        std::function<Result(const Answer&)> complete);

    LocalSocialNetworkOptions options_;
    JsonStateFile file_;
    CallbackQueue queue_{"Local social network"};
    bool initialized_ = false;
    HideCallback onHide_;
    std::shared_ptr<SocialDialogHost> host_;
    bool dialogOpen_ = false;
    std::deque<std::function<void()>> waitingDialogs_;
    bool discarding_ = false;
    long long discards_ = 0; // a dialog asked before a discard delivers nothing
    // Answers that come after the service is gone find this expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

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
