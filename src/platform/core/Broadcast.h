#pragma once
// A multicast action: owners subscribe a handler, Invoke calls every one in subscription order.
// A subscription lives as long as its owner component: a destroyed owner is never called and
// its entry goes at the next Invoke, so no handler outlives the object it captures.
#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace mf {
class Broadcast {
  public:
    void Subscribe(const Component* owner, std::function<void()> handler) {
        entries_.push_back({owner->LifetimeToken(), std::move(handler)});
    }
    // Calls every live handler; a handler may subscribe more (they are called from the next Invoke).
    void Invoke() {
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            auto life = entries_[i].owner.lock();
            if (!life || !life->alive || !entries_[i].handler) continue;
            // A copy: the handler may subscribe, which can move the entries.
            std::function<void()> handler = entries_[i].handler;
            handler();
        }
        Prune();
    }
    // Live subscriptions.
    size_t size() const {
        size_t n = 0;
        for (const Entry& e : entries_)
            if (auto life = e.owner.lock(); life && life->alive) ++n;
        return n;
    }
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        std::weak_ptr<Lifetime> owner;
        std::function<void()> handler;
    };
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) {
            auto life = e.owner.lock();
            return !life || !life->alive;
        });
    }
    std::vector<Entry> entries_;
};
} // namespace mf
