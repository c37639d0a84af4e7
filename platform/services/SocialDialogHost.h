#pragma once
// Where the local social network shows its own screens: sign in, pick friends, confirm a post.
// The service knows nothing of scenes; a host draws the dialogs somewhere and answers each one
// exactly once, later, when the player has chosen (never from inside the ask). A dialog the
// player never got to finish (its screen went away) answers as cancelled.

#include "platform/services/LocalFriend.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SignInRequest {
    std::string name; // offered for editing
    std::vector<std::string> permissions;
};

struct FriendPickRequest {
    std::string title;   // the game's title for the invitation
    std::string message; // the game's message to the friends
    std::vector<LocalFriend> friends;
    std::vector<std::string> preselected; // ids ticked when the dialog opens
    std::optional<int> maxSelected;
};

struct ConfirmRequest {
    std::string title;
    std::string text;
    std::string link; // shown as it will be shared when it has no title
    std::string confirmLabel;
    // The link's own title: then its card shows the title and the site it leads to instead of
    // the whole address.
    std::string linkTitle;
};

class SocialDialogHost {
public:
    // The name to sign in with, or none when the player cancelled.
    using SignInAnswer = std::function<void(std::optional<std::string>)>;
    // The ids picked, in list order, or none when the player cancelled.
    using FriendsAnswer = std::function<void(std::optional<std::vector<std::string>>)>;
    using ConfirmAnswer = std::function<void(bool confirmed)>;

    virtual ~SocialDialogHost() = default;

    // One dialog at a time: the service asks again only after the last one answered.
    virtual void askSignIn(SignInRequest request, SignInAnswer answer) = 0;
    virtual void askFriends(FriendPickRequest request, FriendsAnswer answer) = 0;
    virtual void askConfirm(ConfirmRequest request, ConfirmAnswer answer) = 0;

    // Called by the service at each of its polls, before it delivers: a dialog whose screen is
    // gone answers as cancelled here.
    virtual void poll() = 0;
};

} // namespace engine
