#pragma once

// What 2D colliders' components learn about contacts and trigger overlaps in the 2D world.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    glm::vec2 point{0.0f};
    // Points from the other collider towards the receiving one.
    glm::vec2 normal{0.0f};
    float separation = 0.0f;
};

// The other party of a 2D contact. The pointers are valid during the call only; keep a Ref to hold on.
struct Collision2D {
    Collider2D* collider = nullptr;    // the other collider
    Rigidbody2D* rigidbody = nullptr;  // the other collider's body, if it has one
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;
    Collider2D* thisCollider = nullptr;    // the receiving side's collider
    std::vector<ContactPoint2D> contacts;  // none on exit

    std::size_t GetContactCount() const noexcept { return contacts.size(); }
    const ContactPoint2D& GetContact(std::size_t index) const {
        if (index >= contacts.size())
            throw std::out_of_range("Collision2D::GetContact: expected an index below the contact count " +
                                    std::to_string(contacts.size()) + ", got " + std::to_string(index));
        return contacts[index];
    }
};

// Mixed into a component to hear the 2D contacts of its object's colliders (and, on a 2D body's object, of
// every collider of the body).
class CollisionListener2D {
public:
    virtual ~CollisionListener2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

// The same for 2D trigger overlaps; `other` is the collider on the other side.
class TriggerListener2D {
public:
    virtual ~TriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace engine
