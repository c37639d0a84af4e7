#pragma once
// The local social network's dialogs drawn on a canvas of their own above the current scene,
// as an SDK's screens would be: a dimmed screen that takes every tap, a framed window, and the
// buttons "ButtonDialogConfirm" and "ButtonDialogCancel" (friend rows "Friend1", "Friend2"...,
// the name field "InputDialogName"). The dialog's objects belong to the scene: a scene that
// ends takes them along, and the dialog then answers as cancelled at the next poll.

#include "platform/services/SocialDialogHost.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Button;
class SceneHost;
class Scene;
class SceneObject;
struct OpenSocialDialog;

class CanvasSocialDialogs final : public SocialDialogHost {
public:
    static constexpr const char* ROOT_NAME = "SocialDialog";
    static constexpr int SORTING_ORDER = 1000; // above every canvas of the game
    static constexpr int NAME_LIMIT = 20;      // characters, as the game's own name entry

    explicit CanvasSocialDialogs(SceneHost& host);
    // Takes an open dialog off the screen; it no longer answers.
    ~CanvasSocialDialogs() override;
    CanvasSocialDialogs(const CanvasSocialDialogs&) = delete;
    CanvasSocialDialogs& operator=(const CanvasSocialDialogs&) = delete;

    // Each throws std::logic_error when a dialog is already open or no scene is loaded.
    void askSignIn(SignInRequest request, SignInAnswer answer) override;
    void askFriends(FriendPickRequest request, FriendsAnswer answer) override;
    void askConfirm(ConfirmRequest request, ConfirmAnswer answer) override;
    void poll() override;

    bool isOpen() const;

private:
    // Throws std::logic_error when no dialog can open now.
    void ensureCanOpen() const;
    // The dimmed screen and an empty window with its title; `cancel` answers as cancelled.
    SceneObject& openWindow(const char* sprite, float width, float height, const std::string& title,
                            std::function<void()> cancel);
    // The two buttons at the window's foot; returns the confirm button.
    Button& addButtons(SceneObject& window, const std::string& confirmCaption,
                       std::function<void()> confirm);

    SceneHost& host_;
    std::shared_ptr<OpenSocialDialog> open_;
};

} // namespace engine
