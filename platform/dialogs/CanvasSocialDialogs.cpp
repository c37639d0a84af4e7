/*
 * Puts one modal question at a time above the current scene (sign in, pick friends or confirm) and
 * hands the player's reply to a callback. Each ask function checks that it may open, lets
 * openWindow create the root and the shared state, fills the window and adds the buttons. A press
 * that ends the dialog goes through finish, which marks the state finished, removes the objects
 * and then runs the reply. The scene owns the objects, so handlers reach them through references
 * that can turn empty, and poll has to be called regularly to turn a vanished scene into a
 * cancellation.
 */
#include "platform/dialogs/CanvasSocialDialogs.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/core/Services.h"
#include "platform/dialogs/SocialDialogParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The dialog on the screen now. Its buttons hold it weakly, so a click after the host is gone
// does nothing.
struct OpenSocialDialog {
    // Goes empty when the scene takes the root away; poll reads that, while finished is still
    // false, as a lost scene.
    ObjectRef root;
    // The reply for endings without a choice: the Cancel button and a lost scene. It may be empty,
    // so both users test it before the call.
    std::function<void()> cancel;
    // Set before a reply runs, so a second press in the same frame finds the dialog closed
    // although its objects are still there.
    bool finished = false;
};

namespace {

using namespace dialogparts;

constexpr Color PANEL_FALLBACK{0.2f, 0.09f, 0.36f, 1.0f};
constexpr Color ROW_PLAIN{1.0f, 1.0f, 1.0f, 0.1f};
constexpr Color ROW_TICKED{0.62f, 0.45f, 1.0f, 0.5f};
constexpr Color BOX_EMPTY{1.0f, 1.0f, 1.0f, 0.95f};
constexpr Color BOX_TICKED{0.3f, 0.78f, 0.35f, 1.0f};

// Distance of each button's middle from the window's middle, not the space between them: 200 wide
// at -110 and 110, they cover -210 to -10 and 10 to 210, which leaves 20 between them.
constexpr float BUTTON_GAP = 110.0f;
constexpr Vec2 BUTTON_SIZE{200.0f, 72.0f};
constexpr float BUTTON_LIFT = 30.0f;

constexpr std::size_t LINK_LINE_CHARS = 36;

constexpr float ROW_HEIGHT = 64.0f;
constexpr float ROW_SPACING = 10.0f;
constexpr float LIST_PADDING = 8.0f;
constexpr int ROWS_IN_VIEW = 5;
constexpr float LIST_TOP = 164.0f;
// Five rows, the four gaps between them and the padding at both ends: 5 * 64 + 4 * 10 + 2 * 8 =
// 376. The list so ends 540 below the window's top. A taller list pushes the count line down
// towards the buttons, whose upper edge is at 700 - 30 - 72 = 598.
constexpr float LIST_HEIGHT =
    ROWS_IN_VIEW * ROW_HEIGHT + (ROWS_IN_VIEW - 1) * ROW_SPACING + 2 * LIST_PADDING;

// Ends the dialog once: its objects go at the end of this frame, then `answer` runs (the
// dialog's own cancel when none is given).
void finish(const std::weak_ptr<OpenSocialDialog>& weak, std::function<void()> answer = {}) {
    // The lock keeps the state alive until this function returns, even when the reply opens
    // another dialog and open_ lets go of this one.
    const auto dialog = weak.lock();
    if (!dialog || dialog->finished) {
        return;
    }
    // Must come before the reply: ensureCanOpen refuses while the dialog counts as open, so a
    // reply that asks the next question would throw.
    dialog->finished = true;
    if (SceneObject* root = dialog->root.get()) {
        root->scene().destroy(*root);
    }
    const std::function<void()> run = answer ? std::move(answer) : dialog->cancel;
    if (run) {
        run();
    }
}

// Strips both ends and keeps inner spaces: "  Ann Lee " has its first letter at 2 and its last at
// 8, so 7 characters remain. Blank text returns at the first test, so the second search cannot
// fail.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// What the sign-in tells the player the game will get, in words.
std::string permissionNote(const std::vector<std::string>& permissions) {
    std::vector<std::string> names;
    for (const auto& p : permissions) {
        if (p == "public_profile") {
            names.emplace_back("public profile");
        } else if (p == "email") {
            names.emplace_back("email address");
        } else {
            // A permission without wording of its own is shown by its name, so user_friends reads
            // "user friends".
            std::string words = p;
            std::replace(words.begin(), words.end(), '_', ' ');
            names.push_back(words);
        }
    }
    if (names.empty()) {
        return "The game will only see the name you choose.";
    }
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes in front of each name: nothing for the first, " and " for the last, a
        // comma otherwise. Three names give "a, b and c", two give "a and b".
        joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return "The game will receive your " + joined + ".";
}

// Takes the sign-in's "enter a name" hint away as soon as the field holds a name again.
class NameHint final : public Script {
public:
    explicit NameHint(ComponentRef<InputField> field) : field_(std::move(field)) {}
    std::string typeName() const override { return "SocialDialogNameHint"; }
    // This only hides the hint; the sign-in's confirm handler shows it. Both judge the name with
    // trimmed, so a field of spaces keeps the hint up.
    void update() override {
        const InputField* f = field_.get();
        auto* hint = gameObject().getComponent<Text>();
        if (f != nullptr && hint != nullptr && !trimmed(f->text).empty()) {
            hint->enabled = false;
        }
    }

private:
    ComponentRef<InputField> field_;
};

// The invitation dialog's ticks and the objects that show them.
struct FriendPicks {
    // ids, ticked and rows run in parallel: index i is the same friend in each. The row listeners
    // store that index, so entries must not be removed or reordered while the dialog is up.
    std::vector<std::string> ids;
    std::vector<bool> ticked;
    std::vector<ObjectRef> rows;
    // Empty means no limit.
    std::optional<int> max;
    ComponentRef<Button> send;
    ComponentRef<Text> count;

    std::size_t tickedCount() const {
        return static_cast<std::size_t>(std::count(ticked.begin(), ticked.end(), true));
    }
    bool full() const { return max && tickedCount() >= static_cast<std::size_t>(*max); }
    // Returns the ids in list order, not in the order they were ticked.
    std::vector<std::string> picked() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ticked[i]) {
                out.push_back(ids[i]);
            }
        }
        return out;
    }
    // At the limit a tick can be taken away but not added: with max 2 and two ticked, pressing a
    // third row changes nothing, while pressing a ticked one brings the count to 1 and opens the
    // other rows again.
    void toggle(std::size_t i) {
        if (i < ticked.size() && (ticked[i] || !full())) {
            ticked[i] = !ticked[i];
        }
        refresh();
    }
    // Redraws all rows and not just the changed one, because reaching or leaving the limit changes
    // whether the unticked rows can be pressed.
    void refresh() {
        const bool atMost = full();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SceneObject* row = rows[i].get();
            if (row == nullptr) {
                continue;
            }
            if (auto* image = row->getComponent<Image>()) {
                image->color = ticked[i] ? ROW_TICKED : ROW_PLAIN;
            }
            if (auto* b = row->getComponent<Button>()) {
                b->interactable = ticked[i] || !atMost;
            }
            if (SceneObject* box = row->findChild("Box")) {
                if (auto* image = box->getComponent<Image>()) {
                    image->color = ticked[i] ? BOX_TICKED : BOX_EMPTY;
                }
            }
            if (SceneObject* tick = row->findChild("Box/Tick")) {
                if (auto* t = tick->getComponent<Text>()) {
                    t->enabled = ticked[i];
                }
            }
        }
        const std::size_t n = tickedCount();
        // Send is off while nobody is ticked, in step with its handler, which ignores an empty
        // choice.
        if (Button* b = send.get()) {
            b->interactable = n > 0;
        }
        if (Text* t = count.get()) {
            if (n == 0) {
                t->text = "Tick the friends you want to invite";
            } else {
                t->text = std::to_string(n) + (n == 1 ? " friend" : " friends") + " ticked";
                if (atMost) {
                    t->text += ", the most you can invite";
                }
            }
        }
    }
};

} // namespace

CanvasSocialDialogs::CanvasSocialDialogs(SceneHost& host) : host_(host) {}

// The scene owns the objects, so without this they would stay on the screen. A finished dialog
// needs nothing here, as finish has already asked for its root to be destroyed.
CanvasSocialDialogs::~CanvasSocialDialogs() {
    if (isOpen()) {
        if (SceneObject* root = open_->root.get()) {
            root->scene().destroy(*root);
        }
    }
}

bool CanvasSocialDialogs::isOpen() const {
    return open_ && !open_->finished;
}

// A lost scene leaves no button to press, so the reply has to come from here.
void CanvasSocialDialogs::poll() {
    if (isOpen() && !open_->root) {
        open_->finished = true;
        // The reply is moved out and open_ cleared before it runs. It may then open a new dialog,
        // whose state is not touched when control returns here.
        const std::function<void()> cancel = std::move(open_->cancel);
        open_.reset();
        Log::info("Social network dialog: its scene went away, so it counts as cancelled");
        if (cancel) {
            cancel();
        }
    }
}

void CanvasSocialDialogs::ensureCanOpen() const {
    if (isOpen()) {
        throw std::logic_error("a social network dialog is already open");
    }
    if (host_.currentScene() == nullptr) {
        throw std::logic_error("there is no scene to show a social network dialog on");
    }
}

SceneObject& CanvasSocialDialogs::openWindow(const char* sprite, float width, float height,
                                             const std::string& title,
                                             std::function<void()> cancel) {
    // ensureCanOpen must have run first: the scene pointer is used unchecked.
    Scene& scene = *host_.currentScene();
    SceneObject& root = scene.createObject(ROOT_NAME);
    auto state = std::make_shared<OpenSocialDialog>();
    state->root = root.ref();
    state->cancel = std::move(cancel);
    // Stored before the rest is built, so that buildOrUndo finds the root if a later step throws
    // and addButtons can take its weak hold.
    open_ = state;

    root.addComponent<Canvas>().sortingOrder = SORTING_ORDER;
    // Without a working dispatcher nobody could close the dialog.
    if (scene.findComponent<EventSystem>() == nullptr) {
        // Sits on the dialog's root and so leaves with it.
        root.addComponent<EventSystem>();
    }
    // The dim takes every tap that misses the window, so the game under it gets none.
    uiObject(root, "Dim", fill()).addComponent<Image>().color = DIM;
    SceneObject& window = uiObject(root, "Window", centred({0.0f, 30.0f}, {width, height}));
    picture(host_.services().get<Resources>(), window, sprite, PANEL_FALLBACK);
    label(window, "TextDialogTitle", band(28.0f, 52.0f, 20.0f), capitals(title),
          {36, TITLE_GOLD, true});
    return window;
}

Button& CanvasSocialDialogs::addButtons(SceneObject& window, const std::string& confirmCaption,
                                        std::function<void()> confirm) {
    // Needs the open_ that openWindow has just set. Taken earlier it would be empty or hold a
    // finished dialog, and Cancel would do nothing.
    const std::weak_ptr<OpenSocialDialog> weak = open_;
    // Escape cancels a dialog and Return in its name field confirms it.
    button(host_.services().get<Resources>(), window, "ButtonDialogCancel",
           bottom({-BUTTON_GAP, BUTTON_LIFT}, BUTTON_SIZE), "Sprites/UI/buttonBlue200x72", "Cancel",
           [weak] { finish(weak); })
        .cancel = true;
    // The confirm handler itself decides whether to call finish, which lets the sign-in stay open
    // on a blank name.
    Button& confirmButton =
        button(host_.services().get<Resources>(), window, "ButtonDialogConfirm",
               bottom({BUTTON_GAP, BUTTON_LIFT}, BUTTON_SIZE), "Sprites/UI/buttonGreen200x72",
               confirmCaption, std::move(confirm));
    confirmButton.submit = true;
    return confirmButton;
}

namespace {

// Builds a dialog; a failure half-way takes the half-built objects away again.
template <class Build> void buildOrUndo(std::shared_ptr<OpenSocialDialog>& open, Build build) {
    // open refers to the member that openWindow fills during build, so the catch block sees the
    // new dialog. It is cleared without running cancel: the caller learns of the failure from the
    // rethrown exception, and a later ask can open again.
    try {
        build();
    } catch (...) {
        if (open) {
            if (SceneObject* root = open->root.get()) {
                root->scene().discard(*root);
            }
            open.reset();
        }
        throw;
    }
}

} // namespace

void CanvasSocialDialogs::askSignIn(SignInRequest request, SignInAnswer answer) {
    // Stays outside buildOrUndo: thrown from inside, the refusal would reach the catch block and
    // tear down the dialog that is already open.
    ensureCanOpen();
    // The builder runs at once and may capture by reference. The button handlers inside it run
    // after this call has returned, so they capture by value.
    buildOrUndo(open_, [&] {
        SceneObject& window = openWindow("Sprites/UI/panel480x460", 480.0f, 460.0f, "Log in",
                                         [answer] { answer(std::nullopt); });
        label(window, "TextDialogText", band(94.0f, 60.0f, 36.0f),
              "The name your friends will see:", {});
        InputField& field =
            inputField(window, "InputDialogName", top({0.0f, 166.0f}, {400.0f, 72.0f}),
                       request.name, "Your name", NAME_LIMIT);
        Text& hint = label(window, "TextDialogHint", band(248.0f, 28.0f, 36.0f),
                           "Enter a name to log in", {19, WARNING_RED});
        hint.enabled = false;
        hint.gameObject().addComponent<NameHint>(field.gameObject().getComponentRef<InputField>());
        label(window, "TextDialogPermissions", band(284.0f, 56.0f, 44.0f),
              permissionNote(request.permissions), {18, NOTE_LAVENDER});

        const std::weak_ptr<OpenSocialDialog> weak = open_;
        const auto fieldRef = field.gameObject().getComponentRef<InputField>();
        const auto hintRef = hint.gameObject().getComponentRef<Text>();
        addButtons(window, "Log in", [weak, fieldRef, hintRef, answer] {
            // A vanished field reads as a blank name, so no reply is given from here.
            const InputField* f = fieldRef.get();
            const std::string name = f != nullptr ? trimmed(f->text) : std::string();
            if (name.empty()) {
                if (Text* h = hintRef.get()) {
                    h->enabled = true;
                }
                return;
            }
            finish(weak, [answer, name] { answer(name); });
        });
    });
}

void CanvasSocialDialogs::askFriends(FriendPickRequest request, FriendsAnswer answer) {
    ensureCanOpen();
    buildOrUndo(open_, [&] {
        SceneObject& window = openWindow("Sprites/UI/panel480x700", 480.0f, 700.0f,
                                         "Invite friends", [answer] { answer(std::nullopt); });
        label(window, "TextDialogSubtitle", band(86.0f, 34.0f, 32.0f), request.title,
              {26, BODY_WHITE, true});
        label(window, "TextDialogText", band(122.0f, 30.0f, 32.0f), request.message,
              {20, NOTE_LAVENDER});

        SceneObject& list = uiObject(window, "FriendList", band(LIST_TOP, LIST_HEIGHT, 30.0f));
        list.addComponent<Image>().color = INSET;
        list.addComponent<ScrollRect>();
        SceneObject& viewport = uiObject(list, "Viewport", fill());
        viewport.addComponent<Image>().color = Color::clear();
        viewport.addComponent<RectMask2D>();
        // Anchored and pivoted at the viewport's top edge, so the height of a long list extends
        // downwards.
        SceneObject& content =
            uiObject(viewport, "Content", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {}});
        auto& rows = content.addComponent<VerticalLayoutGroup>();
        rows.spacing = ROW_SPACING;
        rows.paddingTop = rows.paddingBottom = rows.paddingLeft = rows.paddingRight = LIST_PADDING;

        // Shared by the row listeners and the Send handler, which outlive this call.
        auto picks = std::make_shared<FriendPicks>();
        picks->max = request.maxSelected;
        for (std::size_t i = 0; i < request.friends.size(); ++i) {
            const LocalFriend& f = request.friends[i];
            SceneObject& row = uiObject(content, "Friend" + std::to_string(i + 1),
                                        centred({}, {0.0f, ROW_HEIGHT}));
            row.addComponent<Image>();
            // i is also this friend's index in picks, since each pass adds one entry to each of
            // its three vectors.
            row.addComponent<Button>().listeners.push_back([picks, i] { picks->toggle(i); });
            SceneObject& box =
                uiObject(row, "Box",
                         {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {40.0f, 40.0f}});
            // Lets a tap on the box reach the row behind it, which carries the button.
            box.addComponent<Image>().raycastTarget = false;
            label(box, "Tick", fill(), "\xE2\x9C\x93", {30, BODY_WHITE, true});
            // The name starts at 70, past the box that ends at 14 + 40 = 54, and stops 14 short of
            // the row's right edge: -84 is 70 + 14.
            label(row, "Name",
                  {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {70.0f, 0.0f}, {-84.0f, 0.0f}},
                  f.name.empty() ? f.id : f.name,
                  {26, BODY_WHITE, false, TextAnchor::MiddleLeft, false});
            picks->ids.push_back(f.id);
            picks->ticked.push_back(false);
            picks->rows.push_back(row.ref());
        }
        // Ids that match no friend are skipped and ticks stop at the limit: with max 2,
        // preselecting a, b and c ticks a and b. The refresh below makes them visible.
        for (const auto& id : request.preselected) {
            const auto at = std::find(picks->ids.begin(), picks->ids.end(), id);
            if (at != picks->ids.end() && !picks->full()) {
                picks->ticked[static_cast<std::size_t>(at - picks->ids.begin())] = true;
            }
        }
        // Runs after the loop so that the group has all the rows to arrange.
        rows.layout();

        Text& count =
            label(window, "TextDialogCount", band(LIST_TOP + LIST_HEIGHT + 12.0f, 28.0f, 32.0f), "",
                  {19, NOTE_LAVENDER});
        picks->count = count.gameObject().getComponentRef<Text>();
        const std::weak_ptr<OpenSocialDialog> weak = open_;
        Button& send = addButtons(window, "Send", [weak, picks, answer] {
            std::vector<std::string> picked = picks->picked();
            if (picked.empty()) {
                return;
            }
            finish(weak, [answer, picked = std::move(picked)] { answer(picked); });
        });
        picks->send = send.gameObject().getComponentRef<Button>();
        // Comes last because it uses the rows and the count and send references. It sets the first
        // colours, the count line and whether Send can be pressed.
        picks->refresh();
    });
}

void CanvasSocialDialogs::askConfirm(ConfirmRequest request, ConfirmAnswer answer) {
    ensureCanOpen();
    buildOrUndo(open_, [&] {
        // Cancel answers false, and so does a lost scene through poll; the caller cannot tell
        // these from each other.
        SceneObject& window = openWindow("Sprites/UI/panelWide", 500.0f, 380.0f, request.title,
                                         [answer] { answer(false); });
        label(window, "TextDialogText", band(86.0f, 72.0f, 36.0f), request.text,
              {24, BODY_WHITE, true});
        if (!request.link.empty()) {
            SceneObject& card = uiObject(window, "Link", band(166.0f, 84.0f, 36.0f));
            auto& inset = card.addComponent<Image>();
            inset.color = INSET;
            inset.raycastTarget = false;
            if (request.linkTitle.empty()) {
                label(card, "Text", fill({12.0f, 6.0f}), linkLines(request.link, LINK_LINE_CHARS),
                      {18, NOTE_LAVENDER});
            } else {
                // A post's card as a wall shows it: the page's title over the site's name.
                label(card, "Title", band(6.0f, 48.0f, 12.0f), request.linkTitle,
                      {20, BODY_WHITE, true});
                label(card, "Site", band(54.0f, 24.0f, 12.0f), linkSite(request.link),
                      {17, NOTE_LAVENDER});
            }
        }
        const std::weak_ptr<OpenSocialDialog> weak = open_;
        addButtons(window, request.confirmLabel.empty() ? "OK" : request.confirmLabel,
                   [weak, answer] { finish(weak, [answer] { answer(true); }); });
    });
}

} // namespace engine
