#pragma once

// Collision: what a contact tells a component, and the collision and trigger listener interfaces.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a component learns about a contact. The pointers name the other party and are valid during the
// call only; keep a Ref to hold on to them.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;
    Collider* thisCollider = nullptr;  // the receiving side's collider
    // Normals point from the other collider towards this one.
    std::vector<ContactPoint> contacts;

    std::size_t GetContactCount() const noexcept { return contacts.size(); }
    const ContactPoint& GetContact(std::size_t index) const {
        if (index >= contacts.size())
            throw std::out_of_range("Collision::GetContact: expected an index below the contact count " +
                                    std::to_string(contacts.size()) + ", got " + std::to_string(index));
        return contacts[index];
    }
};

// Mixed into a component to hear the contacts of its object's colliders (and, on a body's object, of every
// collider of the body).
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

// Mixed into a component to hear trigger overlaps of its object's colliders (and, on a body's object, of
// every collider of the body): the trigger hears the collider that entered it, and that collider's side
// hears the trigger. `other` is valid during the call only.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
