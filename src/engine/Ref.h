#pragma once

// Ref<T>: a weak handle to a scene object or component.

#include <cstddef>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

// A weak handle to a scene object or component: reads empty once the object has been freed. Never keep a
// raw pointer to a scene object across frames; keep one of these.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Handle() : HandleId{}) {}
    Ref(T& object) : id_(static_cast<const Object&>(object).Handle()) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const noexcept {
        using Base = std::conditional_t<std::is_const_v<T>, const Object, Object>;
        return static_cast<T*>(static_cast<Base*>(HandleTable::Resolve(id_)));
    }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    // True for a handle that once named an object that is gone.
    bool IsStale() const noexcept { return id_.generation != 0 && Get() == nullptr; }
    HandleId Id() const noexcept { return id_; }
    void Reset() noexcept { id_ = {}; }

    template <class U>
    friend bool operator==(const Ref<T>& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref<T>& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    HandleId id_;
};

// Downcast of a handle; empty when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
