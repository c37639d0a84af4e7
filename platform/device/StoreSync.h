#pragma once
// Where the data folder becomes durable later than the store's commits: the browser keeps the
// folder in memory and copies it to IndexedDB after them. The store reports each commit here,
// the run loop starts the copies, and no frame shows a posting's outcome until a copy made after
// that posting has landed, as the desktop shows it only once its commit has returned.
//
// Off on the desktop, where a commit is durable when it returns: nothing is counted and nothing
// is ever held. On, it is touched on the main thread only (the browser build has no other).

#include <string>

namespace engine {

class StoreSync {
public:
    // From now on commits are counted and copied (the browser's start).
    void enable() { enabled_ = true; }
    bool enabled() const { return enabled_; }

    // A commit landed in the data folder. `shown`: the player is about to see what it did (a
    // posting); otherwise it is only kept (a ticket's scratch state), and nothing waits for it.
    void committed(bool shown);
    // Whether a copy should start now: a commit is not copied yet and no copy is under way.
    bool copyWanted() const;
    // A copy starts; it holds every commit made so far.
    void copyStarted();
    // The copy under way has landed (`error` empty) or failed. After a failure the storage is
    // taken as refused: what it holds stays as it was and the store is not used again.
    void copyFinished(const std::string& error);
    // Whether the next frame must wait: a shown commit has not reached a landed copy.
    bool holdsFrame() const;

    // The browser would not keep the data folder at all, or stopped keeping it; why.
    void refuse(std::string reason);
    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }

private:
    bool enabled_ = false;
    long commits_ = 0;
    long lastShown_ = 0;
    long copying_ = -1; // the commits the copy under way holds; -1: none under way
    long copied_ = 0;   // the commits a finished copy holds
    std::string refusal_;
};

// The process's one, as it has one data folder.
StoreSync& storeSync();

} // namespace engine
