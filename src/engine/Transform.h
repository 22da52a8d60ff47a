#pragma once

// Transform: position, rotation and scale of a scene object relative to its parent.

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

// Position, rotation and scale of a scene object, relative to its parent. World values are computed from
// the chain of parents on request. Every object has exactly one; it cannot be destroyed on its own.
class Transform : public Component {
public:
    Transform() = default;

    // Transforms of this exact class come from a block pool of their own, one after another in the order
    // objects are made, so the transforms a frame walks (an animated rig, a board of dogs) share pages and
    // lines instead of lying between every other part of their objects. Subclasses use the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Parent and children
    Transform* GetParent() const noexcept { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one. Throws
    // std::invalid_argument when the new parent is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t GetChildCount() const noexcept { return children_.size(); }
    Transform& GetChild(std::size_t index) const;  // std::out_of_range past the end
    const std::vector<Transform*>& Children() const noexcept { return children_; }
    std::size_t GetSiblingIndex() const noexcept;
    void SetSiblingIndex(std::size_t index);
    Transform& GetRoot() noexcept;
    bool IsChildOf(const Transform& ancestor) const noexcept;  // true for itself too
    // A descendant by a '/'-separated path of names; nullptr when there is none.
    Transform* Find(std::string_view path) const;

    // Local pose
    const glm::vec3& GetLocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) noexcept { localPosition_ = p; }
    const glm::quat& GetLocalRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const glm::quat& r) noexcept { localRotation_ = glm::normalize(r); }
    const glm::vec3& GetLocalScale() const noexcept { return localScale_; }
    void SetLocalScale(const glm::vec3& s) noexcept { localScale_ = s; }
    glm::vec3 GetLocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& p);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 GetEulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetLossyScale() const;

    glm::mat4 GetLocalMatrix() const;
    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 Forward() const;  // +Z
    glm::vec3 Right() const;    // +X
    glm::vec3 Up() const;       // +Y
    void Translate(const glm::vec3& worldDelta) { SetPosition(GetPosition() + worldDelta); }
    void Rotate(const glm::vec3& localEulerDegrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

private:
    friend class GameObject;
    friend class Lifecycle;
    void AttachChild(Transform& child, std::size_t index);
    void DetachChild(Transform& child) noexcept;

    std::vector<Transform*> children_;
    // What a frame reads and writes (world poses walk parents; animators and physics write poses) is the
    // last 48 bytes, and with the pool's 16-byte header a transform's block is three whole cache lines
    // (Transform.cpp checks it): each transform's pose is then exactly one line, not one or two.
    [[maybe_unused]] std::byte padding_[8]{};
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
