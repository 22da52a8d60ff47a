#pragma once

#include <vector>

#include "engine/Subsystem.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/IdIndex.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Collider2D;
class GameObject;
class Rigidbody;

// Plugs the physics world into the frame loop: each fixed step it pushes moved transforms into the world,
// steps it, writes dynamic bodies back to their transforms and delivers the contacts to the objects'
// CollisionListener components. One may run at a time; the components and engine::Physics use it.
class PhysicsSubsystem final : public Subsystem {
public:
    PhysicsSubsystem();
    ~PhysicsSubsystem() override;
    PhysicsSubsystem(const PhysicsSubsystem&) = delete;
    PhysicsSubsystem& operator=(const PhysicsSubsystem&) = delete;

    const char* Name() const override { return "physics"; }
    int Order() const override { return -100; }
    void Startup(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    void FixedStep(float dt) override;

    // The running subsystem, or nullptr.
    static PhysicsSubsystem* Current() noexcept;

    PhysicsWorld& World() noexcept { return world_; }
    Colliders2D& World2D() noexcept { return world2D_; }
    // Pushes transform, layer and attachment changes into the world (done before every step and query).
    void SyncTransforms();
    // The same for one body's pose and fields; enough where only that body is read before the next step
    // or query, which sync everything anyway.
    void SyncBody(Rigidbody& body);

    Collider* FindCollider(ColliderId id) const;
    Rigidbody* FindRigidbody(BodyId id) const;
    Collider2D* FindCollider2D(Collider2DId id) const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Collider2D;
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void WriteBack();
    enum class Phase { Enter, Stay, Exit };
    void Deliver(const ContactEvent& event, Phase phase);
    void DeliverTo(GameObject& object, Phase phase);

    PhysicsWorld world_;
    Colliders2D world2D_;
    Engine* engine_ = nullptr;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Collider2D*> colliders2D_;
    IdIndex<Collider*> colliderById_;
    IdIndex<Rigidbody*> bodyById_;
    IdIndex<Collider2D*> collider2DById_;
    Collision scratch_;
};

}  // namespace engine
