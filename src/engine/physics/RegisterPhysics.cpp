/*
 * Enters the 3D and 2D physics components in the component registry, each under a string name with
 * a table of named fields. Every field is given as a pointer to a public data member, so access
 * through it bypasses setters such as Rigidbody::SetMass and their checks.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsComponents() {
    // constraints and freezeRotation are separate fields here; Rigidbody::AllConstraints merges
    // them before they reach the physics world.
    RegisterComponent<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("constraints", &Rigidbody::constraints);
    // The fields shared by all colliders. Each collider type below lists them again, so a new
    // shared field has to be added to every 3D entry.
    RegisterComponent<Collider>("Collider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);
    RegisterComponent<BoxCollider>("BoxCollider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("size", &BoxCollider::size);
    RegisterComponent<SphereCollider>("SphereCollider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("radius", &SphereCollider::radius);
    RegisterComponent<CapsuleCollider>("CapsuleCollider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // Only the shared fields are listed; the mesh itself is not among them.
    RegisterComponent<MeshCollider>("MeshCollider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);
    // The 2D entries follow the same pattern, with offset in place of center.
    RegisterComponent<Collider2D>("Collider2D")
        .Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger);
    RegisterComponent<BoxCollider2D>("BoxCollider2D")
        .Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("size", &BoxCollider2D::size);
    RegisterComponent<CircleCollider2D>("CircleCollider2D")
        .Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("radius", &CircleCollider2D::radius);
    RegisterComponent<Rigidbody2D>("Rigidbody2D")
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

}  // namespace engine
