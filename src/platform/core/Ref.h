#pragma once
// Handles to scene objects and components that read as missing once their target is destroyed,
// and the one helper through which a behaviour turns a missing reference into the quiet end of
// its current call.
#include <cstddef>
#include <memory>
#include <vector>

namespace mc {

/// Thrown by `need` when a reference is missing; the engine catches it around every behaviour call.
struct MissingReference {};

/// Shared by an object or component and every handle to it; cleared when it is destroyed.
using LifeToken = std::shared_ptr<const bool>;

/// A fresh life token for a new object or component (or a pooled one taken up again). Its shared
/// count lives in recycled blocks, so that making one allocates nothing once the game is warmed up.
std::shared_ptr<bool> newLifeToken();

/// A handle to an engine-owned object or component. Does not own its target.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// A handle to `target` (which may be null).
    Ref(T* target) : ptr_(target) {
        if (target) life_ = target->lifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or null once it is destroyed or if the handle is empty.
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    /// True while the target exists.
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> life_;
};

/// The target of `ref`; ends the current behaviour call quietly when it is missing.
template <class T>
T& need(const Ref<T>& ref) {
    T* p = ref.get();
    if (!p) throw MissingReference{};
    return *p;
}

/// The pointee of `p`; ends the current behaviour call quietly when it is null.
template <class T>
T& need(T* p) {
    if (!p) throw MissingReference{};
    return *p;
}

/// Entry `i` of `list`; ends the current behaviour call quietly when `i` is out of range.
template <class T>
T& need(std::vector<T>& list, long long i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) throw MissingReference{};
    return list[static_cast<std::size_t>(i)];
}

/// The target of entry `i` of a list of references; quiet end when out of range or missing.
template <class T>
T& need(std::vector<Ref<T>>& list, long long i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) throw MissingReference{};
    return need(list[static_cast<std::size_t>(i)]);
}

}  // namespace mc
