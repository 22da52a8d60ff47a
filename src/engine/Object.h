#pragma once

// Object: the base of scene objects and components, with its handle in the process-wide handle table.

#include <cstdint>

namespace engine {

class Object;

// Slot and generation in the process-wide handle table; generation 0 is the empty handle.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(HandleId, HandleId) = default;
};

// Maps handles to live objects. Main thread only. A slot's generation changes when its object is freed, so
// every handle taken before reads empty afterwards.
class HandleTable {
public:
    static HandleId Acquire(Object* object);
    static void Release(HandleId id);
    static Object* Resolve(HandleId id) noexcept;
    static std::uint32_t LiveCount() noexcept;
    // Grows with every object freed: pointers resolved from handles stay valid while it reads the same.
    static std::uint64_t ReleaseCount() noexcept;
};

// Base of everything a scene owns (objects and components): an instance id and a weak-handle slot.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const noexcept { return instanceId_; }
    HandleId Handle() const noexcept { return handle_; }
    // True from the destroy request until the object is freed at the end of the frame.
    bool IsDestroyRequested() const noexcept { return destroyRequested_; }
    bool IsGameObject() const noexcept { return isGameObject_; }

protected:
    explicit Object(bool isGameObject = false);

private:
    friend class Lifecycle;
    HandleId handle_;
    int instanceId_;
    bool isGameObject_;
    bool destroyRequested_ = false;
    bool doomed_ = false;  // in the set being destroyed by the current flush
};

}  // namespace engine
