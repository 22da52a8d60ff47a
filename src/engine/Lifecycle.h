#pragma once

// Lifecycle: creation, activation, cloning, destruction and callback dispatch of scene objects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/ScratchStack.h"

namespace engine {

class GameObject;
class Transform;
class ComponentType;

// The callback lists dispatched every frame or on application events, one per kind.
enum class ListKind : std::uint8_t { FixedUpdate, Update, LateUpdate, Focus, Pause, Quit };
inline constexpr int kListKinds = 6;

// Components of one callback kind, bucketed by execution order; within a bucket in wake order. Removal
// leaves a hole that Compact closes, so dispatch order never changes under a running snapshot.
class CallbackList {
public:
    void Add(Component& c, int order, std::uint32_t& slot);
    void Remove(int order, std::uint32_t& slot);
    void Compact(int kind);
    void Snapshot(std::vector<Component*>& out) const;
    std::size_t Size() const noexcept;

private:
    struct Bucket {
        int order;
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    Bucket& BucketFor(int order);
    std::vector<Bucket> buckets_;
    bool holes_ = false;
};

// Object lifetimes of one Engine: creation, waking, enabling, callback dispatch, cloning and end-of-frame
// destruction. Internal to the platform layer; game code uses GameObject, Component and the free functions.
class Lifecycle {
public:
    Lifecycle();
    ~Lifecycle();

    static Lifecycle& Instance();  // of the running Engine; std::logic_error when there is none

    Scene& ActiveScene() noexcept { return *active_; }
    Scene& Survivors() noexcept { return *survivors_; }
    Scene& Assets() noexcept { return *assets_; }

    GameObject& CreateObject(Scene& scene, std::string name, const ComponentType* transformType);
    Component& AddComponent(GameObject& go, const ComponentType& type);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& c, bool enabled);
    void SetParent(Transform& child, Transform* parent, bool worldPositionStays);

    GameObject& Clone(const GameObject& original, Scene& scene, Transform* parent, const glm::vec3* position,
                      const glm::quat* rotation, bool worldSpace);

    void RequestDestroy(Object& object);
    // Runs OnDisable and OnDestroy of everything requested, then frees it. Loops until no request is left.
    void FlushDestroyed();
    bool HasPendingDestroy() const noexcept { return !destroyQueue_.empty(); }
    void MoveToScene(GameObject& root, Scene& scene);

    // Makes a built scene the running active one: destroys the old active scene's objects first.
    void ReplaceActiveScene(std::unique_ptr<Scene> next);
    // Frees every object of a scene that never ran (templates, a failed load); no callbacks.
    void DiscardScene(Scene& scene);
    void ShutdownAll();

    void RunStarts();
    void RunList(ListKind kind);
    void Broadcast(ListKind kind, bool value);

    std::size_t ListSize(ListKind kind) const noexcept { return lists_[static_cast<int>(kind)].Size(); }
    // Scratch vectors leased right now: 0 between engine calls, also after one that failed.
    std::size_t ScratchDepth() const noexcept { return objectScratch_.Depth() + componentScratch_.Depth(); }

    // Wakes every active object of the scene (after it starts running), in execution order then scene order.
    void WakeScene(Scene& scene);

private:
    void Invoke(Component& c, Callback cb, bool arg = false);
    void ReportException(Component& c, Callback cb, const char* what);
    template <void (Component::*Method)(), Callback Cb>
    void RunListOf(ListKind kind);
    void WakeObjects(const std::vector<GameObject*>& objects);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RegisterLists(Component& c);
    void UnregisterLists(Component& c);
    void UpdateHierarchyActive(GameObject& root, bool parentActive);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    void AddToScene(GameObject& go, Scene& scene);
    void RemoveFromScene(GameObject& go);
    // Destroys every object of the scene, a few rounds while callbacks create more; true once it is empty.
    bool DestroyAllIn(Scene& scene);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::unique_ptr<Scene> assets_;
    CallbackList lists_[kListKinds];
    std::vector<Component*> pendingStarts_;
    std::vector<Object*> destroyQueue_;
    std::vector<Object*> requests_;
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    ScratchStack<GameObject*> objectScratch_;
    ScratchStack<Component*> componentScratch_;
    std::uint64_t wakeSequence_ = 0;
    std::uint64_t cloneEpoch_ = 0;
    bool flushing_ = false;
};

}  // namespace engine
