#pragma once
// Safe references: a Ref reads as null once its object or component has been destroyed, so no
// raw pointer has to be kept across frames.
#include <cstddef>
#include <memory>

namespace mf {
struct Lifetime {
    bool alive = true;
};

template <typename T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->LifetimeToken() : nullptr) {}
    template <typename U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};
} // namespace mf
