#pragma once
// The one published instance of a manager: the service locator every manager is reached
// through (`Coins::Instance->Increase(...)`).
//
// A manager publishes itself at its own moment (most at set-up, a few at start). The slot holds
// a safe reference, so it reads as empty once its manager is destroyed: nothing has to clear it,
// and a scene built after another never sees the old one's managers.
//
// Reaching through an empty slot (`->`, `*`) is a missing manager: a fault in how the scene was
// built. It stops the game at once with the manager's name instead of silently doing nothing.
// Code that may legitimately run without the manager (a unit destroyed while the scene is torn
// down) asks first, with `if (X::Instance)` or `get()`. The pointer comes out only through
// `get()`, so every place that keeps the manager past the named check says so.
#include "platform/core/Ref.h"

#include <cstddef>

namespace mf {
// Logs "<name> is missing" and aborts; kept out of line so the slot stays small.
[[noreturn]] void MissingManager(const char* name);

template <typename T> class Published {
  public:
    // name: the manager's class name, for the message when it is missing.
    explicit Published(const char* name) : name_(name) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    void Publish(T* manager) { ref_ = manager; }

    T* get() const { return ref_.get(); }
    T* operator->() const { return Require(); }
    T& operator*() const { return *Require(); }
    explicit operator bool() const { return ref_.get() != nullptr; }
    bool operator==(std::nullptr_t) const { return ref_.get() == nullptr; }
    bool operator==(const T* p) const { return ref_.get() == p; }
    const char* name() const { return name_; }

  private:
    T* Require() const {
        T* p = ref_.get();
        if (!p) MissingManager(name_);
        return p;
    }
    Ref<T> ref_;
    const char* name_;
};
} // namespace mf
