/*
 * Joins the physics components of game objects to a 3D and a 2D world and drives both through each
 * fixed step. Components enter and leave through Register and Unregister; contact events carry
 * only ids, and Deliver and Deliver2D turn these back into components through the id indexes. In
 * each dimension a step pushes moved transforms in, simulates, writes awake dynamic bodies back
 * and then calls the listeners. Each component stores the last pose that both sides agreed on,
 * which is how a move by game code is told from one by physics.
 */
#include "engine/physics/PhysicsSubsystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <glm/glm.hpp>

#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// The one running subsystem, not owned here; Startup sets it, Shutdown or the destructor clears
// it.
PhysicsSubsystem* gCurrent = nullptr;

// Takes out the first match after a linear search and keeps the order of the rest; an item that is
// not in the list is ignored.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Every registered kind is kept twice: in a list (for visiting in order) and by id (for look-ups).
template <class T, class Id>
void Enlist(std::vector<T*>& list, IdIndex<T*>& byId, T& item, Id id) {
    list.push_back(&item);
    byId.Insert(static_cast<std::uint32_t>(id), &item);
}

// The id has to be the one the item was enlisted under, so a component unregisters before its id
// is reset, as DetachFromCurrent does.
template <class T, class Id>
void Delist(std::vector<T*>& list, IdIndex<T*>& byId, T& item, Id id) {
    Erase(list, &item);
    byId.Erase(static_cast<std::uint32_t>(id));
}

}  // namespace

// The handlers capture this and are given to worlds that are members of the same object. The
// deleted copy operations keep the captured pointer right.
PhysicsSubsystem::PhysicsSubsystem() {
    world_.SetContactBeginHandler([this](const ContactEvent& e) { Deliver(e, Phase::Enter); });
    world_.SetContactStayHandler([this](const ContactEvent& e) { Deliver(e, Phase::Stay); });
    world_.SetContactEndHandler([this](const ContactEvent& e) { Deliver(e, Phase::Exit); });
    sim2D_.SetContactBeginHandler([this](const Contact2DEvent& e) { Deliver2D(e, Phase::Enter); });
    sim2D_.SetContactStayHandler([this](const Contact2DEvent& e) { Deliver2D(e, Phase::Stay); });
    sim2D_.SetContactEndHandler([this](const Contact2DEvent& e) { Deliver2D(e, Phase::Exit); });
}

PhysicsSubsystem::~PhysicsSubsystem() {
    // Still plugged in: take it out first, so no component is left pointing at this world.
    if (engine_ && Engine::TryInstance() == engine_) engine_->RemoveSubsystem(*this);
    // Needed when the branch above did not run, for instance because another engine instance, or
    // none, is current; TryInstance would otherwise return a destroyed object.
    if (gCurrent == this) gCurrent = nullptr;
}

PhysicsSubsystem* PhysicsSubsystem::TryInstance() noexcept {
    return gCurrent;
}

// Refuses a second subsystem before it changes any state, so the one already running is left as it
// was.
void PhysicsSubsystem::Startup(Engine& engine) {
    if (gCurrent && gCurrent != this)
        throw std::logic_error(
            "PhysicsSubsystem::Startup: expected no other physics subsystem running, got one already "
            "running");
    RegisterPhysicsComponents();
    engine_ = &engine;
    gCurrent = this;
    // Components that woke before physics ran join now: bodies first, so colliders find them.
    std::vector<Rigidbody*> bodies;
    FindObjectsOfType(bodies);
    // Inactive or disabled components are left out; the same filter holds for the three loops
    // below.
    for (Rigidbody* b : bodies)
        if (b->IsActiveAndEnabled()) b->Attach(*this);
    std::vector<Collider*> colliders;
    FindObjectsOfType(colliders);
    for (Collider* c : colliders)
        if (c->IsActiveAndEnabled()) c->Attach(*this);
    std::vector<Rigidbody2D*> bodies2D;
    FindObjectsOfType(bodies2D);
    for (Rigidbody2D* b : bodies2D)
        if (b->IsActiveAndEnabled()) b->Attach(*this);
    std::vector<Collider2D*> colliders2D;
    FindObjectsOfType(colliders2D);
    for (Collider2D* c : colliders2D)
        if (c->IsActiveAndEnabled()) c->Attach(*this);
}

void PhysicsSubsystem::Shutdown(Engine& /*engine*/) {
    // Colliders first: a body leaves its colliders behind as static ones.
    while (!colliders_.empty()) colliders_.back()->Detach();
    while (!bodies_.empty()) bodies_.back()->Detach();
    while (!colliders2D_.empty()) colliders2D_.back()->Detach();
    while (!bodies2D_.empty()) bodies2D_.back()->Detach();
    // Cleared after the loops, because DetachFromCurrent finds the subsystem through TryInstance
    // and would skip the unregistering if it got null.
    if (gCurrent == this) gCurrent = nullptr;
    engine_ = nullptr;
}

// Keeps a plain pointer, so the component has to unregister before it is destroyed. Its id must
// already be assigned, since it becomes the key.
void PhysicsSubsystem::Register(Rigidbody& body) {
    Enlist(bodies_, bodyById_, body, body.GetBodyId());
}

void PhysicsSubsystem::Unregister(Rigidbody& body) {
    Delist(bodies_, bodyById_, body, body.GetBodyId());
}

void PhysicsSubsystem::Register(Collider& collider) {
    Enlist(colliders_, colliderById_, collider, collider.GetColliderId());
}

void PhysicsSubsystem::Unregister(Collider& collider) {
    Delist(colliders_, colliderById_, collider, collider.GetColliderId());
}

void PhysicsSubsystem::Register(Collider2D& collider) {
    Enlist(colliders2D_, collider2DById_, collider, collider.GetCollider2DId());
}

void PhysicsSubsystem::Unregister(Collider2D& collider) {
    Delist(colliders2D_, collider2DById_, collider, collider.GetCollider2DId());
}

void PhysicsSubsystem::Register(Rigidbody2D& body) {
    Enlist(bodies2D_, body2DById_, body, body.GetBody2DId());
}

void PhysicsSubsystem::Unregister(Rigidbody2D& body) {
    Delist(bodies2D_, body2DById_, body, body.GetBody2DId());
}

// A 2D collider has two ids: one for the look-up boxes of world2D_ and one for its shape in the
// simulation. Contact events name shapes, so these need an index of their own.
void PhysicsSubsystem::RegisterShape(Collider2D& collider) {
    shape2DById_.Insert(static_cast<std::uint32_t>(collider.GetShape2DId()), &collider);
}

// Has to run while the collider still holds its shape id, which is the key to erase.
void PhysicsSubsystem::UnregisterShape(Collider2D& collider) {
    shape2DById_.Erase(static_cast<std::uint32_t>(collider.GetShape2DId()));
}

// Find gives a pointer to the stored entry, or null for an unknown id, so a stale id ends as
// nullptr. The look-ups below work the same way.
Collider2D* PhysicsSubsystem::FindShape2D(Shape2DId id) const {
    Collider2D* const* c = shape2DById_.Find(static_cast<std::uint32_t>(id));
    return c ? *c : nullptr;
}

Rigidbody2D* PhysicsSubsystem::FindRigidbody2D(Body2DId id) const {
    Rigidbody2D* const* b = body2DById_.Find(static_cast<std::uint32_t>(id));
    return b ? *b : nullptr;
}

Collider* PhysicsSubsystem::FindCollider(ColliderId id) const {
    Collider* const* c = colliderById_.Find(static_cast<std::uint32_t>(id));
    return c ? *c : nullptr;
}

Rigidbody* PhysicsSubsystem::FindRigidbody(BodyId id) const {
    Rigidbody* const* b = bodyById_.Find(static_cast<std::uint32_t>(id));
    return b ? *b : nullptr;
}

Collider2D* PhysicsSubsystem::FindCollider2D(Collider2DId id) const {
    Collider2D* const* c = collider2DById_.Find(static_cast<std::uint32_t>(id));
    return c ? *c : nullptr;
}

// The pose is pushed only when it differs from the last one both sides agreed on. Without that
// test a resting body would be kept awake, since SetBodyPose wakes the body it moves.
void PhysicsSubsystem::SyncBody(Rigidbody& b) {
    b.ApplyFields();
    const Pose now = WorldPose(b.GetTransform());
    if (SamePose(now, b.lastPose_)) return;
    world_.SetBodyPose(b.body_, now);
    b.lastPose_ = now;
}

// Poses and layers are sent only when they differ from the last ones sent. The 2D simulation is
// not touched here; Sync2D brings that up to date inside FixedStep.
void PhysicsSubsystem::SyncTransforms() {
    // Transforms drive kinematic bodies, and any body whose transform code moved since physics wrote it.
    for (Rigidbody* b : bodies_) SyncBody(*b);
    for (Collider* c : colliders_) {
        c->RefreshIfChanged();
        const int layer = c->GetGameObject().GetLayer();
        if (layer != c->lastLayer_) {
            world_.SetLayer(c->id_, layer);
            c->lastLayer_ = layer;
        }
        // Component and world each record the attachment. The pose below is local or global
        // depending on it, so the two must agree.
        PAWPATH_ASSERT(c->attachedBody_ == FindRigidbody(world_.GetAttachedBody(c->id_)));
        const Pose world = WorldPose(c->GetTransform());
        Pose pose = world;
        // An attached collider's pose is relative to its body, a free one's is in world space.
        // With a body at (5,0,0) and its collider at (5,1,0), both unrotated, the relative pose is
        // (0,1,0); moving both by 2 leaves it unchanged and nothing is pushed.
        if (const Rigidbody* body = c->attachedBody_) pose = Relative(WorldPose(body->GetTransform()), world);
        // Tiny differences come from recomputing a relative pose; only real moves count.
        const bool moved =
            glm::any(glm::greaterThan(glm::abs(pose.position - c->lastPose_.position), glm::vec3(1e-6f))) ||
            std::abs(std::abs(glm::dot(pose.rotation, c->lastPose_.rotation)) - 1.0f) > 1e-7f;
        // A quaternion and its negative are the same rotation, so a dot product of -1 counts as
        // unmoved just like 1. A skip leaves lastPose_ alone, so slow drift adds up until it
        // passes the limit and is pushed then.
        if (!moved) continue;
        world_.SetColliderPose(c->id_, pose);
        c->lastPose_ = pose;
    }
    // Sent on each call without a comparison, unlike the poses above.
    for (Collider2D* c : colliders2D_) world2D_.SetCenter(c->id_, c->Describe().center);
}

// The 3D half is finished, listeners included, before the 2D half begins, so a 2D object moved by
// a 3D listener is picked up by Sync2D in the same step.
void PhysicsSubsystem::FixedStep(float dt) {
    SyncTransforms();
    world_.Simulate(dt);
    // Listeners see the transforms of this step, and what they move stays moved.
    WriteBack();
    world_.DeliverContacts();
    // The 2D world takes the same step.
    Sync2D();
    sim2D_.Simulate(dt);
    WriteBack2D();
    sim2D_.DeliverContacts();
}

void PhysicsSubsystem::Sync2D() {
    // Kinematic and static bodies follow their transforms, and so does any body code moved.
    for (Rigidbody2D* b : bodies2D_) {
        const Transform& t = b->GetTransform();
        const glm::vec2 at(t.GetPosition());
        const float angle = AngleAboutZ(t);
        // An exact comparison is enough, because WriteBack2D stores position and angle as read
        // back from the transform in the same way as here.
        if (at == b->lastPosition_ && angle == b->lastAngle_) continue;
        sim2D_.SetBodyPose(b->body_, at, angle);
        b->lastPosition_ = at;
        b->lastAngle_ = angle;
    }
    for (Collider2D* c : colliders2D_) {
        // A collider on a body is carried by that body, and one without a shape has nothing to
        // place in the simulation.
        if (c->shape_ == Shape2DId::None || c->body_ != Body2DId::None) continue;
        const Transform& t = c->GetTransform();
        const glm::vec2 at(t.GetPosition());
        const float angle = AngleAboutZ(t);
        if (at == c->lastPosition_ && angle == c->lastAngle_) continue;
        sim2D_.SetShapePose(c->shape_, at, angle);
        c->lastPosition_ = at;
        c->lastAngle_ = angle;
    }
}

void PhysicsSubsystem::WriteBack2D() {
    for (Rigidbody2D* b : bodies2D_) {
        // Static and kinematic bodies take their pose from the transform, so copying back would
        // reverse the direction. Skipping sleeping ones saves the transform write.
        if (sim2D_.GetBodyType(b->body_) != Body2DType::Dynamic || !sim2D_.IsAwake(b->body_)) continue;
        const glm::vec2 p = sim2D_.GetBodyPosition(b->body_);
        const float angle = sim2D_.GetBodyAngle(b->body_);
        Transform& t = b->GetTransform();
        const glm::vec3 euler = t.GetEulerAngles();
        // The simulation knows x, y and the turn about z; the depth and the other two Euler angles
        // are kept from the transform. The angle arrives in radians, joins the others in degrees
        // and is turned back with them: 1.5708 becomes about 90, then 1.5708 again.
        t.SetPositionAndRotation(glm::vec3(p, t.GetPosition().z),
                                 glm::quat(glm::radians(glm::vec3(euler.x, euler.y, glm::degrees(angle)))));
        // As the transform reports it, so rounding does not look like a move.
        b->lastPosition_ = glm::vec2(t.GetPosition());
        b->lastAngle_ = AngleAboutZ(t);
    }
}

void PhysicsSubsystem::Deliver2D(const Contact2DEvent& e, Phase phase) {
    Collider2D* self = FindShape2D(e.self);
    Collider2D* other = FindShape2D(e.other);
    // An earlier listener may have unregistered one of the two colliders; such an event is
    // dropped.
    if (!self || !other) return;
    GameObject& selfObject = self->GetGameObject();
    Rigidbody2D* selfBody = FindRigidbody2D(e.selfBody);
    // A body on another object than the collider hears the event as well. If both are on the same
    // object this stays null, so its listeners are not called twice.
    GameObject* bodyObject =
        (selfBody && &selfBody->GetGameObject() != &selfObject) ? &selfBody->GetGameObject() : nullptr;
    if (e.trigger) {
        Deliver2DTo(selfObject, phase, *other);
        if (bodyObject) Deliver2DTo(*bodyObject, phase, *other);
        return;
    }
    // The record is reused for each event, so its contact list keeps its storage. Its contents
    // last until the next event, and a listener has to copy what it wants to keep.
    Collision2D& c = scratch2D_;
    c.collider = other;
    c.thisCollider = self;
    // Null when the other side has no registered body.
    c.rigidbody = FindRigidbody2D(e.otherBody);
    c.gameObject = &other->GetGameObject();
    c.transform = &other->GetTransform();
    c.contacts.assign(e.points.begin(), e.points.end());
    const auto deliver = [&](GameObject& object) {
        // The count is read again on each pass, so the index stays in range when a listener adds
        // or removes components.
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            auto* listener = dynamic_cast<CollisionListener2D*>(&object.GetComponentAt(i));
            if (!listener) continue;
            // The try block is inside the loop, so one throwing listener is logged and the next
            // ones still get the event. Exceptions not derived from std::exception pass through to
            // the caller of the step.
            try {
                if (phase == Phase::Enter)
                    listener->OnCollisionEnter2D(c);
                else if (phase == Phase::Stay)
                    listener->OnCollisionStay2D(c);
                else
                    listener->OnCollisionExit2D(c);
            } catch (const std::exception& ex) {
                Log::Exception("[Physics2D] collision handler of object '{}': {}", object.GetName(),
                               ex.what());
            }
        }
    };
    deliver(selfObject);
    if (bodyObject) deliver(*bodyObject);
}

// Walks the components as the collision path does, but hands over just the other collider, as an
// overlap has no contact points to report.
void PhysicsSubsystem::Deliver2DTo(GameObject& object, Phase phase, Collider2D& other) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* listener = dynamic_cast<TriggerListener2D*>(&object.GetComponentAt(i));
        if (!listener) continue;
        try {
            if (phase == Phase::Enter)
                listener->OnTriggerEnter2D(other);
            else if (phase == Phase::Stay)
                listener->OnTriggerStay2D(other);
            else
                listener->OnTriggerExit2D(other);
        } catch (const std::exception& ex) {
            Log::Exception("[Physics2D] trigger handler of object '{}': {}", object.GetName(), ex.what());
        }
    }
}

void PhysicsSubsystem::WriteBack() {
    // Dynamic bodies drive their transforms.
    for (Rigidbody* b : bodies_) {
        // Kinematic bodies are driven the other way, from transform to world. A component without
        // a body has no pose to read.
        if (b->applied_.isKinematic || b->body_ == BodyId::None) continue;
        // Empty for a sleeping body, whose transform is then left alone.
        const std::optional<Pose> p = world_.GetAwakeBodyPose(b->body_);
        if (!p) continue;
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(p->position, p->rotation);
        b->lastPose_ = WorldPose(t);  // as the transform reports it, so rounding does not look like a move
    }
}

void PhysicsSubsystem::Deliver(const ContactEvent& e, Phase phase) {
    Collider* self = FindCollider(e.self);
    Collider* other = FindCollider(e.other);
    // Covers a collider that an earlier listener of the same round has unregistered.
    if (!self || !other) return;
    if (e.trigger) {
        GameObject& selfObject = self->GetGameObject();
        DeliverTriggerTo(selfObject, phase, *other);
        // The body is looked up after the first delivery, so one that was unregistered by a
        // listener on the collider's own object is not called.
        if (Rigidbody* body = FindRigidbody(e.selfBody); body && &body->GetGameObject() != &selfObject)
            DeliverTriggerTo(body->GetGameObject(), phase, *other);
        return;
    }
    Collision& c = scratch_;
    c.collider = other;
    c.thisCollider = self;
    c.rigidbody = FindRigidbody(e.otherBody);
    c.gameObject = &other->GetGameObject();
    c.transform = &other->GetTransform();
    // The event holds only a view of the points, so they are copied into the record that the
    // listeners see.
    c.contacts.assign(e.points.begin(), e.points.end());
    GameObject& selfObject = self->GetGameObject();
    DeliverTo(selfObject, phase);
    // A body hears the contacts of all its colliders.
    if (Rigidbody* body = FindRigidbody(e.selfBody); body && &body->GetGameObject() != &selfObject)
        DeliverTo(body->GetGameObject(), phase);
}

void PhysicsSubsystem::DeliverTriggerTo(GameObject& object, Phase phase, Collider& other) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* listener = dynamic_cast<TriggerListener*>(&object.GetComponentAt(i));
        if (!listener) continue;
        try {
            switch (phase) {
                case Phase::Enter:
                    listener->OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    listener->OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    listener->OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& ex) {
            Log::Exception("[Physics] trigger handler of object '{}': {}", object.GetName(), ex.what());
        }
    }
}

// Hands out scratch_, which Deliver must have filled for this event beforehand.
void PhysicsSubsystem::DeliverTo(GameObject& object, Phase phase) {
    // By index: a listener may add components while this runs.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* listener = dynamic_cast<CollisionListener*>(&object.GetComponentAt(i));
        if (!listener) continue;
        try {
            switch (phase) {
                case Phase::Enter:
                    listener->OnCollisionEnter(scratch_);
                    break;
                case Phase::Stay:
                    listener->OnCollisionStay(scratch_);
                    break;
                case Phase::Exit:
                    listener->OnCollisionExit(scratch_);
                    break;
            }
        } catch (const std::exception& ex) {
            Log::Exception("[Physics] collision handler of object '{}': {}", object.GetName(), ex.what());
        }
    }
}

}  // namespace engine
