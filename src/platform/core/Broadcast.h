#pragma once
// A multicast action: owners subscribe a handler, Invoke calls every one in subscription order.
// A subscription lives as long as its owner component: a destroyed owner is never called and
// its entry goes at the end of the outermost Invoke, so no handler outlives the object it
// captures.
//
// Safe under re-entry: a handler may subscribe, invoke the same broadcast again or clear it.
// An Invoke calls the entries that were there when it began and are still there; entries are
// only erased when no Invoke is running (a Clear during an Invoke empties the handlers and
// the list goes at depth 0).
//
// `BroadcastOf<Args...>` hands its arguments to every handler; `Broadcast` takes none.
#include "platform/core/Component.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace mf {
template <typename... Args> class BroadcastOf {
  public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const Component* owner, Handler handler) {
        entries_.push_back({owner->LifetimeToken(), std::move(handler)});
    }
    // Calls every live handler; a handler subscribed during the call is called from the next one.
    void Invoke(Args... args) {
        const size_t n = entries_.size();
        ++depth_;
        // Re-read the size each time: a handler may have cleared the list.
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            auto life = entries_[i].owner.lock();
            if (!life || !life->alive || !entries_[i].handler) continue;
            // A copy: the handler may subscribe, which can move the entries.
            Handler handler = entries_[i].handler;
            handler(args...);
        }
        if (--depth_ == 0) Prune();
    }
    // Live subscriptions.
    size_t size() const {
        size_t n = 0;
        for (const Entry& e : entries_)
            if (auto life = e.owner.lock(); life && life->alive && e.handler) ++n;
        return n;
    }
    void Clear() {
        if (depth_ == 0) {
            entries_.clear();
            return;
        }
        // An Invoke is walking the list: empty the handlers, the entries go when it ends.
        for (Entry& e : entries_)
            e.handler = nullptr;
    }

  private:
    struct Entry {
        std::weak_ptr<Lifetime> owner;
        Handler handler;
    };
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) {
            auto life = e.owner.lock();
            return !life || !life->alive || !e.handler;
        });
    }
    std::vector<Entry> entries_;
    int depth_ = 0;
};

using Broadcast = BroadcastOf<>;
} // namespace mf
