#pragma once

// Component: the base of every scene component, with its callbacks and enabled state.

#include <cstdint>
#include <string>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class ComponentType;

// The callbacks a component type may have. Per-frame and application callbacks are only dispatched to
// types that override them.
enum class Callback : std::uint8_t {
    Awake,
    OnEnable,
    OnDisable,
    Start,
    Update,
    FixedUpdate,
    LateUpdate,
    OnDestroy,
    OnApplicationFocus,
    OnApplicationPause,
    OnApplicationQuit,
};
inline constexpr int kCallbackCount = 11;
const char* CallbackName(Callback callback) noexcept;

// Base of every component on a scene object. Override the callbacks you need; the engine calls them in
// the execution order of the component's type (lower first), then in wake-up order.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const noexcept { return *gameObject_; }
    Transform& GetTransform() const noexcept { return *transform_; }
    const ComponentType& GetType() const noexcept { return *type_; }
    const std::string& GetName() const noexcept;

    // Whether the component itself is enabled; disabled components get no per-frame callbacks.
    bool IsEnabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const noexcept;
    bool HasAwoken() const noexcept { return awoken_; }
    // Look-ups on this component's object (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    bool HasStarted() const noexcept { return started_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class CallbackList;
    friend class ComponentType;

    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    GameObject* gameObject_ = nullptr;
    // The object's transform, which lives as long as the object: a frame's many GetTransform calls then
    // skip reading the object.
    Transform* transform_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint64_t wakeSequence_ = 0;
    std::uint32_t listSlot_[6] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    std::uint32_t startSlot_ = kNoSlot;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool destroyCalled_ = false;
};

}  // namespace engine
