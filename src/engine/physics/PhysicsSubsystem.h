#pragma once

// PhysicsSubsystem: the frame loop's link to the 3D and 2D physics worlds: stepping and contacts.

#include <vector>

#include "engine/Subsystem.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/IdIndex.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

class Collider;
class Collider2D;
class GameObject;
class Rigidbody;
class Rigidbody2D;

// Plugs the physics worlds into the frame loop: each fixed step it pushes moved transforms into the 3D world,
// steps it, writes dynamic bodies back to their transforms and delivers the contacts to the objects'
// CollisionListener and TriggerListener components; then the same for the 2D world (Box2D) with the 2D
// listeners. One may run at a time; the components and engine::Physics use it.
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
    static PhysicsSubsystem* TryInstance() noexcept;

    PhysicsWorld& World() noexcept { return world_; }
    // The 2D colliders' look-up boxes, and the 2D simulation.
    Colliders2D& World2D() noexcept { return world2D_; }
    PhysicsWorld2D& Simulation2D() noexcept { return sim2D_; }
    const std::vector<Collider2D*>& ColliderList2D() const noexcept { return colliders2D_; }
    // Pushes transform, layer and attachment changes into the world (done before every step and query).
    void SyncTransforms();
    // The same for one body's pose and fields; enough where only that body is read before the next step
    // or query, which sync everything anyway.
    void SyncBody(Rigidbody& body);

    Collider* FindCollider(ColliderId id) const;
    Rigidbody* FindRigidbody(BodyId id) const;
    Collider2D* FindCollider2D(Collider2DId id) const;
    Collider2D* FindShape2D(Shape2DId id) const;
    Rigidbody2D* FindRigidbody2D(Body2DId id) const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Collider2D;
    friend class Rigidbody2D;
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void RegisterShape(Collider2D& collider);
    void UnregisterShape(Collider2D& collider);
    // The end shared by the colliders' Detach: when the running subsystem holds `id`, `remove` takes it out
    // of its world and the subsystem forgets `owner`; `id` is none afterwards either way.
    template <class Owner, class Id, class Remove>
    static void DetachFromCurrent(Owner& owner, Id& id, Remove&& remove) {
        PhysicsSubsystem* physics = TryInstance();
        if (physics && id != Id::None) {
            remove(*physics);
            physics->Unregister(owner);
        }
        id = Id::None;
    }
    void Sync2D();
    void WriteBack2D();
    void WriteBack();
    enum class Phase { Enter, Stay, Exit };
    void Deliver(const ContactEvent& event, Phase phase);
    void DeliverTo(GameObject& object, Phase phase);
    void DeliverTriggerTo(GameObject& object, Phase phase, Collider& other);
    void Deliver2D(const Contact2DEvent& event, Phase phase);
    void Deliver2DTo(GameObject& object, Phase phase, Collider2D& other);

    PhysicsWorld world_;
    Colliders2D world2D_;
    PhysicsWorld2D sim2D_;
    std::vector<Rigidbody2D*> bodies2D_;
    IdIndex<Rigidbody2D*> body2DById_;
    IdIndex<Collider2D*> shape2DById_;
    Collision2D scratch2D_;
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
