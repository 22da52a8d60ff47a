#pragma once

// Collider: the base of the 3D collider components, and the box, sphere, capsule and mesh colliders.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSubsystem;
class Rigidbody;

// Base of the 3D colliders. Sizes are in the object's local units and scale with the object's scale as
// it was when the collider was enabled or last changed.
class Collider : public Component {
public:
    glm::vec3 center{0.0f};
    // Read when the collider is enabled (disable and enable it to change it). A trigger reports overlaps to
    // TriggerListeners and pushes nothing; it never joins a body and follows its transform instead.
    bool isTrigger = false;

    void SetCenter(glm::vec3 value);
    // The body this collider belongs to, if any (nullptr for static colliders and mesh colliders).
    Rigidbody* GetAttachedRigidbody() const;
    ColliderId GetColliderId() const noexcept { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual ShapeDesc MakeShape(glm::vec3 scale) const = 0;
    // The edited values MakeShape reads, so that direct field writes are noticed.
    virtual glm::vec4 ShapeParams() const = 0;
    virtual bool CanAttach() const { return true; }
    // Rebuilds the shape after a change of its fields.
    void Refresh();

private:
    friend class PhysicsSubsystem;
    friend class Rigidbody;
    void Attach(PhysicsSubsystem& physics);
    void Detach();
    ColliderDesc Describe() const;
    Rigidbody* BodyToJoin() const;
    struct Applied {
        glm::vec4 params{0.0f};
        glm::vec3 center{0.0f};
        glm::vec3 scale{1.0f};
        bool operator==(const Applied&) const = default;
    };
    Applied CurrentParams() const;
    void RefreshIfChanged();

    ColliderId id_ = ColliderId::None;
    // The body the world has this collider attached to, kept beside the world's record so the per-step
    // sync need not look it up twice (collider record, then the body by id).
    Rigidbody* attachedBody_ = nullptr;
    Pose lastPose_;  // world pose when static, pose relative to the body when attached
    int lastLayer_ = 0;
    Applied applied_;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    void SetSize(glm::vec3 value);

protected:
    ShapeDesc MakeShape(glm::vec3 scale) const override;
    glm::vec4 ShapeParams() const override { return glm::vec4(size, 0.0f); }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    void SetRadius(float value);

protected:
    ShapeDesc MakeShape(glm::vec3 scale) const override;
    glm::vec4 ShapeParams() const override { return glm::vec4(radius, 0.0f, 0.0f, 0.0f); }
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    std::int32_t direction = 1;  // 0 = x, 1 = y, 2 = z
    void SetRadius(float value);
    void SetHeight(float value);
    void SetDirection(std::int32_t value);

protected:
    ShapeDesc MakeShape(glm::vec3 scale) const override;
    glm::vec4 ShapeParams() const override { return glm::vec4(radius, height, float(direction), 0.0f); }
};

// Triangles given by the owner of the mesh (e.g. after editing it). Always static: it follows its transform
// but takes part in no body.
class MeshCollider : public Collider {
public:
    void SetMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
    bool HasMesh() const noexcept { return !indices_.empty(); }
    const std::vector<glm::vec3>& Vertices() const noexcept { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const noexcept { return indices_; }

protected:
    ShapeDesc MakeShape(glm::vec3 scale) const override;
    glm::vec4 ShapeParams() const override { return glm::vec4(float(version_), 0.0f, 0.0f, 0.0f); }
    bool CanAttach() const override { return false; }

private:
    std::uint32_t version_ = 0;
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
