#include "engine/physics/RegisterPhysics.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsComponents() {
    RegisterComponent<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("constraints", &Rigidbody::constraints);
    RegisterComponent<Collider>("Collider").Field("center", &Collider::center);
    RegisterComponent<BoxCollider>("BoxCollider")
        .Field("center", &Collider::center)
        .Field("size", &BoxCollider::size);
    RegisterComponent<SphereCollider>("SphereCollider")
        .Field("center", &Collider::center)
        .Field("radius", &SphereCollider::radius);
    RegisterComponent<CapsuleCollider>("CapsuleCollider")
        .Field("center", &Collider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    RegisterComponent<MeshCollider>("MeshCollider").Field("center", &Collider::center);
    RegisterComponent<Collider2D>("Collider2D").Field("offset", &Collider2D::offset);
    RegisterComponent<BoxCollider2D>("BoxCollider2D")
        .Field("offset", &Collider2D::offset)
        .Field("size", &BoxCollider2D::size);
}

}  // namespace engine
