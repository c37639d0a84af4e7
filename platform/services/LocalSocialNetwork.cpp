/*
 * Plays a social network on the local machine, answering logins, invitations and wall posts from
 * state kept in a JSON file. These requests are not carried out inside the caller's call: they are
 * posted to the callback queue, and poll() settles them in order, changing the state first and
 * delivering the result after. With a dialog host, a request that needs the player's word opens a
 * dialog, one at a time, and the host's answer goes through the same queue. Requests are refused
 * until init() has been settled, and invitations and posts need a login as well.
 */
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
    // One hex digit per draw, so a token is 38 characters long: the prefix of 6 and 32 digits.
    for (int i = 0; i < 32; ++i) {
        token += HEX[device() % 16];
    }
    return token;
}

// A missing key gives an empty list. An item that is not a string throws, which ends the reading
// of the whole state.
std::vector<std::string> readTexts(const json& doc, const char* key) {
    std::vector<std::string> texts;
    if (doc.contains(key)) {
        for (const auto& item : doc.at(key)) {
            texts.push_back(item.get<std::string>());
        }
    }
    return texts;
}

// A missing key gives the fallback. A negative value counts as a damaged file and throws, since
// the counters only ever go up.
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

// Records are appended at the end, so the oldest are at the front: with 5 records and 3 to keep,
// the first 2 are erased.
template <class Record> void keepNewest(std::vector<Record>& records, std::size_t kept) {
    if (records.size() > kept) {
        records.erase(records.begin(),
                      records.begin() + static_cast<std::ptrdiff_t>(records.size() - kept));
    }
}

// Binds the result to the callback by value, because the delivery runs after the settling function
// has returned. Without a callback the delivery is empty and the result is dropped.
template <class Result, class Callback>
CallbackQueue::Delivery deliveryOf(const Callback& onResult, Result result) {
    if (!onResult) {
        return {};
    }
    return [onResult, result = std::move(result)] { onResult(result); };
}

template <class Result> Result cancelled() {
    Result result;
    result.cancelled = true;
    return result;
}

// For two spaces, "Ann" and one space, first is 2 and the last text character is at 4, so 4 - 2 +
// 1 = 3 characters are kept. Blank text returns early because there is no first position to cut
// from.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The values are matched to the record's members by position, so their order matters. The id stays
// empty here; completePost() fills it in when the post is really made.
LocalPost feedPost(const FeedShareParams& params) {
    return {"",
            "feed",
            params.toId,
            params.link,
            params.linkName,
            params.linkCaption,
            params.linkDescription,
            params.picture};
}

// A shared link has neither a recipient nor a caption, so these two places stay empty.
LocalPost linkPost(const ShareLinkParams& params) {
    return {"",
            "link",
            "",
            params.contentUrl,
            params.contentTitle,
            "",
            params.contentDescription,
            params.photoUrl};
}

} // namespace

// The player and the friends are copied from the options_ member, as the parameter has already
// been moved from. They are the starting values that a state file may replace.
LocalSocialNetwork::LocalSocialNetwork(const std::filesystem::path& dataFolder,
                                       LocalSocialNetworkOptions options)
    : options_(std::move(options)), file_(dataFolder / STATE_FILE_NAME, "Local social network"),
      playerId_(options_.playerId), playerName_(options_.playerName), friends_(options_.friends) {
    // Every field that readState() writes goes back to its starting value, so a failed load leaves
    // no mix of file and defaults. A field added to readState() needs its reset here too.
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

// Writes straight into the members and throws at the first value of the wrong shape, so it can
// leave them half filled; the constructor then resets them. Keys that are absent fall back to
// defaults, or leave the configured player and friends in place.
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
    // A list in the file replaces the configured friends, even when it is empty; only a missing
    // key keeps them.
    if (doc.contains("friends")) {
        friends_.clear();
        for (const auto& item : doc.at("friends")) {
            LocalFriend friendEntry{item.at("id").get<std::string>(),
                                    item.value("name", std::string())};
            // With a comma inside an id, the joined recipients of an invitation could not be told
            // apart: the one id "a,b" would read as two.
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
    // Keeps the rule that a logged-in player has a token, even when the file holds none. The new
    // token reaches the file with the next save.
    if (loggedIn_ && token_.empty()) {
        token_ = newToken();
    }
}

// The counterpart of readState(): both must use the same keys and shapes, or saved data is lost or
// refused at the next start. The app id is written but not read back, and the token is written
// only during a login.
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

// Hands over the whole state each time, so callers change the members first and save afterwards.
void LocalSocialNetwork::save() {
    file_.save(stateDocument());
}

// The hide callback is replaced at once, but the network counts as initialised only when the queue
// settles this request. A login posted right after init() still succeeds, because the queue keeps
// the order. Calling init() again answers again without a second log line.
void LocalSocialNetwork::init(InitCallback onInitComplete, HideCallback onHide) {
    onHide_ = std::move(onHide);
    queue_.post([this, onInitComplete = std::move(onInitComplete)]() -> CallbackQueue::Delivery {
        if (!initialized_) {
            initialized_ = true;
            Log::info(LOG_PREFIX + "initialised for app " + options_.appId);
        }
        return onInitComplete;
    });
}

void LocalSocialNetwork::poll() {
    // The host goes first, so an answer it gives during its poll is already queued when deliver()
    // runs. A standard exception from the dialogs is logged and does not hold up the queue.
    if (host_) {
        try {
            host_->poll();
        } catch (const std::exception& e) {
            Log::error(LOG_PREFIX + "the dialogs failed: " + e.what());
        }
    }
    queue_.deliver();
}

// Exceptions from the game's callback end here. Let through, one would leave openDialog() with the
// dialog marked open but not shown, and every later dialog waiting behind it.
void LocalSocialNetwork::showGame(bool shown) const {
    if (!onHide_) {
        return;
    }
    try {
        onHide_(shown);
    } catch (const std::exception& e) {
        Log::error(LOG_PREFIX + "hide callback failed: " + e.what());
    } catch (...) {
        Log::error(LOG_PREFIX + "hide callback failed with an unknown exception");
    }
}

// Shows one dialog at a time and queues the others in order of arrival. The flag is set before the
// calls out, so it already holds while the hide callback and the host run.
void LocalSocialNetwork::openDialog(std::function<void()> open) {
    if (dialogOpen_) {
        waitingDialogs_.push_back(std::move(open));
        return;
    }
    dialogOpen_ = true;
    showGame(false);
    open();
}

// With another dialog waiting, the hide callback hears true and then at once false, as each dialog
// reports its own closing and opening.
void LocalSocialNetwork::dialogClosed() {
    dialogOpen_ = false;
    showGame(true);
    if (!waitingDialogs_.empty()) {
        // Taken out of the queue before it runs, so that it is not opened a second time when it
        // closes in its turn.
        std::function<void()> next = std::move(waitingDialogs_.front());
        waitingDialogs_.pop_front();
        openDialog(std::move(next));
    }
}

// Shows a dialog when its turn comes and passes the answer to `settle` through the queue. The
// answer is therefore never handled inside the host's own call, even if the host replies at once.
template <class Answer>
void LocalSocialNetwork::askHost(
    std::function<void(SocialDialogHost&, std::function<void(Answer)>)> ask,
    std::function<CallbackQueue::Delivery(Answer)> settle, Answer cancelled) {
    // Settlements still run while the queue is being discarded, and one of them may get here
    // wanting to open a dialog.
    if (discarding_) {
        return; // nobody is left to answer to
    }
    openDialog(
        [this, ask = std::move(ask), settle = std::move(settle), cancelled = std::move(cancelled)] {
            // The host may hold the answer function longer than this object lives. The weak
            // pointer is tested before any member is touched.
            const std::weak_ptr<bool> alive = alive_;
            // Shared by all copies of the answer function, so that only the first answer counts,
            // whichever copy it comes through.
            const auto answered = std::make_shared<bool>(false);
            // Remembers the discard count at opening. If it was 2 and a scene has ended since,
            // making it 3, the answer still changes the state but its delivery is dropped.
            const long long asked = discards_;
            const std::function<void(Answer)> answer = [this, alive, answered, settle,
                                                        asked](Answer a) {
                if (alive.expired() || *answered) {
                    return;
                }
                *answered = true;
                queue_.post([this, settle, asked, a = std::move(a)]() -> CallbackQueue::Delivery {
                    // Comes before settling: it releases the dialog slot, tells the game it is
                    // visible again and opens the next waiting dialog.
                    dialogClosed();
                    CallbackQueue::Delivery delivery = settle(a);
                    return asked == discards_ ? delivery : CallbackQueue::Delivery();
                });
            };
            try {
                // The host is checked here as well as when the request is settled, because a
                // dialog may have waited its turn in between.
                if (!host_) {
                    throw std::logic_error("no dialog host");
                }
                ask(*host_, answer);
            } catch (const std::exception& e) {
                Log::error(LOG_PREFIX + "a dialog could not be shown: " + e.what());
                // A failed dialog counts as cancelled, so that the slot is released and the caller
                // gets a reply. If the host had already answered before it threw, this call does
                // nothing.
                answer(cancelled);
            }
        });
}

// Adds the cancelled case to askHost(). The answer is tested as a truth value: an empty optional
// or false means cancelled, which is why a default-made Answer serves as the cancelled one. An
// optional holding an empty name or list is still an answer.
template <class Result, class Answer, class Callback>
void LocalSocialNetwork::askThenDeliver(
    std::function<void(SocialDialogHost&, std::function<void(Answer)>)> ask, const char* what,
    Callback onResult, std::function<Result(const Answer&)> complete) {
    askHost<Answer>(
        std::move(ask),
        [what = std::string(what), onResult = std::move(onResult),
         complete = std::move(complete)](Answer answer) {
            if (!answer) {
                Log::info(LOG_PREFIX + what + " cancelled");
                return deliveryOf(onResult, cancelled<Result>());
            }
            return deliveryOf(onResult, complete(answer));
        },
        Answer{});
}

// The order matters. Raising the count silences the dialog now open, and clearing the waiting ones
// keeps dialogClosed() from opening another while the queue is emptied. The flag then stops
// settlements from opening new dialogs. A dialog already open stays open, and its answer is still
// settled later.
void LocalSocialNetwork::discardPendingCallbacks() {
    ++discards_;
    waitingDialogs_.clear();
    discarding_ = true;
    queue_.discardDeliveries();
    discarding_ = false;
}

// Counted and saved at once, without the queue and whether or not init() has been settled.
void LocalSocialNetwork::activateApp() {
    ++activations_;
    save();
}

// An empty text means allowed. It is asked again after a dialog, since the player may have been
// logged out while it was open.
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
        // No dialog is shown when there is no host, when the login is going to be refused anyway,
        // or when the player is already logged in and only gains permissions.
        if (!host_ || !initialized_ || loggedIn_) {
            return deliveryOf(onResult, completeLogin(permissions));
        }
        using Answer = std::optional<std::string>;
        askThenDeliver<LoginResult, Answer>(
            [this, permissions](SocialDialogHost& host, std::function<void(Answer)> answer) {
                host.askSignIn({playerName_, permissions}, std::move(answer));
            },
            "login", onResult,
            [this, permissions](const Answer& name) { return completeLogin(permissions, *name); });
        // Nothing to deliver yet: the result follows when the host's answer is settled.
        return {};
    });
}

LoginResult LocalSocialNetwork::completeLogin(const std::vector<std::string>& permissions,
                                              const std::string& name) {
    LoginResult result;
    if (!initialized_) {
        result.error = "The social network is not initialised";
        return result;
    }
    // A blank name keeps the one the player had.
    if (const std::string chosen = trimmed(name); !chosen.empty()) {
        playerName_ = chosen;
    }
    // A login on top of a login keeps its token and permissions; only a new one starts afresh.
    if (!loggedIn_) {
        loggedIn_ = true;
        token_ = newToken();
        permissions_.clear();
    }
    // Permissions add up without repeats: holding "a" and asking for "a" and "b" adds just "b".
    // The result lists all that are held, not only those asked for.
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

// Takes effect at once, not through the queue, so requests still waiting there are settled as
// logged out. The player's name, friends and records stay.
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
        if (!host_) {
            return deliveryOf(onResult, completeAppRequest(params));
        }
        // Checked before the dialog opens, so the player is not asked to pick friends for a
        // request that would be refused.
        AppRequestResult refused;
        refused.error = refusal();
        std::vector<std::string> candidates;
        if (refused.error.empty()) {
            candidates = recipients(params, refused.error);
        }
        if (!refused.error.empty()) {
            return deliveryOf(onResult, refused);
        }
        FriendPickRequest request{params.title, params.message, {}, {}, params.maxRecipients};
        // Walks the friends rather than the candidates, so the dialog shows them in the order of
        // the player's list.
        for (const auto& f : friends_) {
            if (contains(candidates, f.id)) {
                request.friends.push_back(f);
            }
        }
        // Only friends named by the caller are ticked beforehand. When `to` is empty everyone is
        // offered and nobody is preselected.
        for (const auto& id : params.to) {
            if (contains(candidates, id) && !contains(request.preselected, id)) {
                request.preselected.push_back(id);
            }
        }
        using Answer = std::optional<std::vector<std::string>>;
        askThenDeliver<AppRequestResult, Answer>(
            [request](SocialDialogHost& host, std::function<void(Answer)> answer) {
                host.askFriends(request, std::move(answer));
            },
            "invitation", onResult,
            [this, params](const Answer& picked) {
                return completePickedInvitation(params, *picked);
            });
        return {};
    });
}

// Works out who may be invited; an empty `to` means all friends. One unknown id refuses the whole
// request, while repeats are dropped and exclusions applied last: `to` of b, b, a without a gives
// just b. The maximum is only validated here; recordInvitation() applies it.
std::vector<std::string> LocalSocialNetwork::recipients(const AppRequestParams& params,
                                                        std::string& error) const {
    if (params.maxRecipients && *params.maxRecipients < 1) {
        error = "The maximum number of recipients must be at least 1";
        return {};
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
                error = "Not a friend of the player: " + id;
                return {};
            }
            if (!contains(chosen, id)) {
                chosen.push_back(id);
            }
        }
    }
    std::erase_if(chosen, [&](const std::string& id) { return contains(params.excludeIds, id); });
    if (chosen.empty()) {
        error = "There are no friends to invite";
    }
    return chosen;
}

// The way without a dialog: everyone recipients() allows is invited, up to the maximum.
AppRequestResult LocalSocialNetwork::completeAppRequest(const AppRequestParams& params) {
    AppRequestResult result;
    result.error = refusal();
    if (!result.error.empty()) {
        return result;
    }
    std::vector<std::string> chosen = recipients(params, result.error);
    if (!result.error.empty()) {
        return result;
    }
    return recordInvitation(params, std::move(chosen));
}

AppRequestResult
LocalSocialNetwork::completePickedInvitation(const AppRequestParams& params,
                                             const std::vector<std::string>& picked) {
    AppRequestResult result;
    // All checks run again, because login and friends are read as they are now and not as they
    // were when the dialog opened.
    result.error = refusal();
    if (!result.error.empty()) {
        return result;
    }
    std::vector<std::string> chosen = recipients(params, result.error);
    if (!result.error.empty()) {
        return result;
    }
    // Only friends the dialog offered count, in the list's order and once each.
    std::erase_if(chosen, [&](const std::string& id) { return !contains(picked, id); });
    // Confirming with nobody picked is reported as cancelled, not as an error, and uses up no
    // request number.
    if (chosen.empty()) {
        Log::info(LOG_PREFIX + "invitation sent to nobody");
        return cancelled<AppRequestResult>();
    }
    return recordInvitation(params, std::move(chosen));
}

AppRequestResult LocalSocialNetwork::recordInvitation(const AppRequestParams& params,
                                                      std::vector<std::string> chosen) {
    // Keeps the first ones in order: 5 chosen with a maximum of 3 leaves 3. recipients() has
    // already refused limits below 1, so the conversion cannot wrap.
    if (params.maxRecipients && chosen.size() > static_cast<std::size_t>(*params.maxRecipients)) {
        chosen.resize(static_cast<std::size_t>(*params.maxRecipients));
    }
    AppRequestResult result;
    // With the counter at 7 this makes "request-7" and leaves 8 to be saved. The counter is
    // separate from the list, so trimming old records does not bring their ids back.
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
    // Copied before the post is moved into the list, as the log line and the return value still
    // need it.
    const std::string id = post.postId;
    posts_.push_back(std::move(post));
    keepNewest(posts_, options_.keptRecords);
    save();
    Log::info(LOG_PREFIX + "posted " + id);
    return id;
}

// A post that the player confirms (or not) in a dialog when there is a host, else at once.
template <class Result, class Callback>
void LocalSocialNetwork::confirmPost(LocalPost post, ConfirmRequest request, Callback onResult) {
    queue_.post([this, post = std::move(post), request = std::move(request),
                 onResult = std::move(onResult)]() -> CallbackQueue::Delivery {
        // Refused, or posted when allowed: at once without a host, after the player's yes with one.
        const auto publish = [this, post] {
            // Checks for refusal itself, because it may run long after the check below, once the
            // player has confirmed.
            Result result;
            result.error = refusal();
            if (result.error.empty()) {
                result.postId = completePost(post);
            }
            return result;
        };
        // A request that is already refused skips the dialog and lets publish() report the error.
        if (!host_ || !refusal().empty()) {
            return deliveryOf(onResult, publish());
        }
        askThenDeliver<Result, bool>(
            [request](SocialDialogHost& host, std::function<void(bool)> answer) {
                host.askConfirm(request, std::move(answer));
            },
            "post", onResult, [publish](const bool&) { return publish(); });
        // The result type says nothing yet; askThenDeliver() sends it later, with publish()
        // running only after a yes.
        return {};
    });
}

// The dialog shows the link and its name, while the stored post also keeps recipient, caption,
// description and picture.
void LocalSocialNetwork::feedShare(FeedShareParams params, FeedShareCallback onResult) {
    ConfirmRequest request{"Post to your wall", "Post this link to your wall?", params.link, "Post",
                           params.linkName};
    confirmPost<FeedShareResult>(feedPost(params), std::move(request), std::move(onResult));
}

// Takes the same path as feedShare(); only the wording, the kind of post and the result type
// differ.
void LocalSocialNetwork::shareLink(ShareLinkParams params, ShareLinkCallback onResult) {
    ConfirmRequest request{"Share a link", "Share this link with your friends?", params.contentUrl,
                           "Share", params.contentTitle};
    confirmPost<ShareLinkResult>(linkPost(params), std::move(request), std::move(onResult));
}

} // namespace engine
