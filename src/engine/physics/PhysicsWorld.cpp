/*
 * Keeps a Bullet dynamics world behind ids: callers hold a BodyId or ColliderId, and the records
 * these name own the Bullet objects. A collider is either a static collision object of its own or
 * a child of its body's compound shape, and the Add and Remove helpers of Impl move it between the
 * two forms. Most setters change the record first and then bring Bullet in line with it. Simulate
 * steps the world and collects contacts, DeliverContacts hands them to the handlers, and a shared
 * flag keeps a handler from starting either one again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/BlockPool.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Shared by all worlds of the process. Relaxed order is enough, as the number is a tally and no
// other memory access depends on it.
std::atomic<std::uint64_t> gLibraryAllocations{0};

// Called by Bullet in place of its own allocator. It counts requests, not bytes, and CountedFree
// does not lower the number.
void* CountedAlloc(std::size_t size) {
    gLibraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return BlockPool::Shared().Allocate(size);
}

void CountedFree(void* block) {
    BlockPool::Shared().Free(block);
}

// The pool hands blocks it does not own to free, so blocks taken from malloc before this runs are freed
// correctly after it.
void CountLibraryAllocations() {
    // A local static is initialised once even if several threads create worlds together, so the
    // hooks are installed a single time. The comma expression serves to run the call as part of
    // that initialisation.
    static const bool installed = (btAlignedAllocSetCustom(&CountedAlloc, &CountedFree), true);
    (void)installed;
}

// A collider record at pose (world when static, else local to its body); its shape is still to build.
std::unique_ptr<ColliderRec> NewColliderRec(const ColliderDesc& desc, const Pose& pose) {
    // Checked before a record exists. LayerUnion shifts 1u by the layer, and a negative shift or
    // one of 32 and more is undefined.
    CheckLayer(desc.layer);
    auto rec = std::make_unique<ColliderRec>();
    rec->shapeDesc = desc.shape;
    rec->center = desc.center;
    rec->layer = desc.layer;
    rec->isTrigger = desc.isTrigger;
    rec->userData = desc.userData;
    rec->pose = pose;
    return rec;
}

// Turns lock bits into the per-axis factors Bullet multiplies motion by: 0 for a locked axis, 1
// for a free one. With only the y bit set the result is (1, 0, 1).
btVector3 FreeAxes(std::uint32_t constraints, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return {(constraints & x) ? 0.0f : 1.0f, (constraints & y) ? 0.0f : 1.0f,
            (constraints & z) ? 0.0f : 1.0f};
}

}  // namespace

std::string IdText(ColliderId id) {
    return "collider " + std::to_string(static_cast<std::uint32_t>(id));
}
std::string IdText(BodyId id) {
    return "body " + std::to_string(static_cast<std::uint32_t>(id));
}

// Decides which pairs the broadphase keeps; a pair refused here gets no contacts. After group and
// mask have matched both ways, two static colliders such as wall and floor are refused, a wall and
// a trigger are kept, and so is a body with either of them.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // The index is tested first because only a static object's user pointer is a ColliderRec; a
    // body's points to a BodyRec. Body colliders need no test, since AddToBody refuses triggers.
    const auto trigger = [](const btCollisionObject* o) {
        return o->getUserIndex() == kStaticObject &&
               static_cast<const ColliderRec*>(o->getUserPointer())->isTrigger;
    };
    const bool t0 = trigger(o0);
    const bool t1 = trigger(o1);
    if (t0 && t1) return false;  // two triggers overlap silently
    // Static colliders pair only with a trigger among them.
    return !(o0->getUserIndex() == kStaticObject && o1->getUserIndex() == kStaticObject) || t0 || t1;
}

// A running total for the process, not for one world; the difference of two readings tells what
// happened in between.
std::uint64_t PhysicsWorld::LibraryAllocationCount() noexcept {
    return gLibraryAllocations.load(std::memory_order_relaxed);
}

PhysicsWorld::Impl::Impl(bool plainStep)
    : solver(plainStep), world(&dispatcher, &broadphase, &solver, &config, plainStep) {
    // Room for the contacts of a full board, so the first touches of a level do not grow them mid-play.
    touches.reserve(kContactReserve);
    previousPairs.reserve(kContactReserve);
    currentPairs.reserve(kContactReserve);
    pending.reserve(4 * kContactReserve);
    eventPoints.reserve(2 * kContactReserve);
    candidates.reserve(kContactReserve);
    overlapCandidates.reserve(kContactReserve);
    rayStack.resize(128);  // what Bullet's ray walk starts with
    world.setGravity(ToBt(gravity));
    // Set while the world is still empty, because Bullet asks the filter when a pair is formed and
    // not again for pairs it already holds.
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

// Bullet keeps plain pointers to the objects that the records own, so these leave the world before
// the records are freed. A collider on a body has no object of its own and is skipped.
PhysicsWorld::Impl::~Impl() {
    colliders.ForEach([&](std::uint32_t, std::unique_ptr<ColliderRec>& c) {
        if (c->object) world.removeCollisionObject(c->object.get());
    });
    bodies.ForEach([&](std::uint32_t, std::unique_ptr<BodyRec>& b) { world.removeRigidBody(b->rb.get()); });
}

// Throws for an unknown or destroyed id, so callers can use the result without a test. The
// reference stays good until the body is destroyed, as the index holds each record through a
// unique_ptr.
BodyRec& PhysicsWorld::Impl::Body(BodyId id) const {
    const std::unique_ptr<BodyRec>* b = bodies.Find(static_cast<std::uint32_t>(id));
    if (!b) throw std::invalid_argument("PhysicsWorld: expected a body of this world, got " + IdText(id));
    return **b;
}

ColliderRec& PhysicsWorld::Impl::Collider(ColliderId id) const {
    ColliderRec* c = Find(id);
    if (!c) throw std::invalid_argument("PhysicsWorld: expected a collider of this world, got " + IdText(id));
    return *c;
}

ColliderRec* PhysicsWorld::Impl::Find(ColliderId id) const {
    const std::unique_ptr<ColliderRec>* c = colliders.Find(static_cast<std::uint32_t>(id));
    return c ? c->get() : nullptr;
}

// Leads from a Bullet object back to the collider record, or to null. A static object points to
// its record directly; for a body the child shape does, through the pointer BuildShape sets.
ColliderRec* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kStaticObject) return static_cast<ColliderRec*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<BodyRec*>(object->getUserPointer());
    // A body without colliders carries the empty shape, so there is no child to look up.
    if (object->getCollisionShape() != &b->compound) return nullptr;
    const int n = b->compound.getNumChildShapes();
    // With a single child there is no doubt about which one was hit, so a missing index of -1 is
    // accepted. With two or more, the range test below turns it into null.
    if (n == 1) childIndex = 0;
    if (childIndex < 0 || childIndex >= n) return nullptr;
    return static_cast<ColliderRec*>(b->compound.getChildShape(childIndex)->getUserPointer());
}

ColliderRec* PhysicsWorld::Impl::ResolveQuery(const btCollisionObject* object,
                                              const btCollisionWorld::LocalShapeInfo* info) {
    // Hits on a compound child carry the child index in place of a triangle index.
    const int child = (info && info->m_shapePart == -1) ? info->m_triangleIndex : -1;
    // For a mesh hit the child is -1, which does not matter: a mesh is a static object, and
    // Resolve returns its record without looking at the index.
    return Resolve(object, child);
}

// Gives one bit per layer found on the object. A body with colliders on layers 0 and 3 yields 1 |
// 8 = 9, one without colliders yields 0. The layers are read afresh on each call.
std::uint32_t PhysicsWorld::Impl::LayerUnion(const btCollisionObject* object) {
    if (object->getUserIndex() == kStaticObject)
        return 1u << static_cast<const ColliderRec*>(object->getUserPointer())->layer;
    if (object->getUserIndex() != kBodyObject) return 0;
    std::uint32_t mask = 0;
    for (const ColliderRec* c : static_cast<const BodyRec*>(object->getUserPointer())->colliders)
        mask |= 1u << c->layer;
    return mask;
}

// Builds the Bullet shape that shapeDesc describes and throws on bad sizes before c.shape is
// replaced. The mesh interface is dropped at the start, so the record must not have a mesh in the
// world at that time; SetShape therefore builds on a fresh record.
void PhysicsWorld::Impl::BuildShape(ColliderRec& c) const {
    c.meshInterface.reset();
    c.isMesh = false;
    std::unique_ptr<btCollisionShape> shape;
    if (auto* box = std::get_if<BoxShape>(&c.shapeDesc)) {
        if (box->halfExtents.x < 0 || box->halfExtents.y < 0 || box->halfExtents.z < 0)
            throw std::invalid_argument(
                "PhysicsWorld: expected box half extents that are not negative, got (" +
                std::to_string(box->halfExtents.x) + ", " + std::to_string(box->halfExtents.y) + ", " +
                std::to_string(box->halfExtents.z) + ")");
        shape = std::make_unique<btBoxShape>(ToBt(box->halfExtents));
    } else if (auto* sphere = std::get_if<SphereShape>(&c.shapeDesc)) {
        if (sphere->radius < 0)
            throw std::invalid_argument("PhysicsWorld: expected a sphere radius that is not negative, got " +
                                        std::to_string(sphere->radius));
        shape = std::make_unique<btSphereShape>(sphere->radius);
    } else if (auto* capsule = std::get_if<CapsuleShape>(&c.shapeDesc)) {
        if (capsule->radius < 0)
            throw std::invalid_argument("PhysicsWorld: expected a capsule radius that is not negative, got " +
                                        std::to_string(capsule->radius));
        // Bullet measures a capsule between the centres of its caps, while this height includes
        // them: height 2 with radius 0.5 leaves 1. A height below the diameter is raised to a
        // cylinder of 0, which is a sphere.
        const float cylinder = std::max(0.0f, capsule->height - 2.0f * capsule->radius);
        switch (capsule->axis) {
            case 0:
                shape = std::make_unique<btCapsuleShapeX>(capsule->radius, cylinder);
                break;
            case 1:
                shape = std::make_unique<btCapsuleShape>(capsule->radius, cylinder);
                break;
            case 2:
                shape = std::make_unique<btCapsuleShapeZ>(capsule->radius, cylinder);
                break;
            default:
                throw std::out_of_range("PhysicsWorld: expected a capsule axis in 0..2, got " +
                                        std::to_string(capsule->axis));
        }
    } else {
        auto& mesh = std::get<MeshShape>(c.shapeDesc);
        if (mesh.indices.size() % 3 != 0)
            throw std::invalid_argument("PhysicsWorld: expected a multiple of 3 mesh indices, got " +
                                        std::to_string(mesh.indices.size()));
        // Bullet follows the indices straight into the vertex array, so one that is too large
        // would read outside it.
        for (std::size_t i = 0; i < mesh.indices.size(); ++i)
            if (mesh.indices[i] >= mesh.vertices.size())
                throw std::out_of_range("PhysicsWorld: expected mesh indices below the vertex count " +
                                        std::to_string(mesh.vertices.size()) + ", got index " +
                                        std::to_string(i) + " = " + std::to_string(mesh.indices[i]));
        c.meshVertices.assign(mesh.vertices.begin(), mesh.vertices.end());
        // Bullet takes the indices as int, so the unsigned values are converted on the way into an
        // array of their own.
        c.meshIndices.assign(mesh.indices.begin(), mesh.indices.end());
        // Bullet keeps pointers into these arrays; the copies in shapeDesc are not needed any more.
        mesh.vertices.clear();
        mesh.vertices.shrink_to_fit();
        mesh.indices.clear();
        mesh.indices.shrink_to_fit();
        c.isMesh = true;
        // There are no triangles to build a tree from, so the shape becomes one that touches
        // nothing. isMesh stays true: UpdateMesh can fill it later, and it still cannot join a
        // body.
        if (c.meshIndices.empty()) {
            shape = std::make_unique<btEmptyShape>();
        } else {
            // The vertices are passed as raw scalars with the size of a vec3 as stride, which
            // works only if a vec3 is three packed btScalar. A Bullet build with double precision
            // stops here.
            static_assert(sizeof(glm::vec3) == 3 * sizeof(btScalar));
            c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * int(sizeof(int)),
                static_cast<int>(c.meshVertices.size()), reinterpret_cast<btScalar*>(c.meshVertices.data()),
                int(sizeof(glm::vec3)));
            // The flags ask for a compressed tree and for building it at once. The tree does not
            // follow later edits of the vertices, which is why a changed mesh gets a new shape.
            shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true, true);
        }
    }
    // Resolve uses this pointer to get from a compound child to its record, so it must name the
    // record that keeps the shape.
    shape->setUserPointer(&c);
    c.shape = std::move(shape);
}

// The centre is shifted along the collider's own axes, so it turns with the pose. At (2,0,0),
// turned 90 degrees about z, a centre of (1,0,0) lands at (2,1,0). The result is in world space
// for a static collider and in the body's frame for an attached one.
btTransform PhysicsWorld::Impl::ShapeTransform(const ColliderRec& c) const {
    return ToBt(c.pose) * btTransform(btQuaternion::getIdentity(), ToBt(c.center));
}

// Drops the contact data cached for the object's pairs, which belongs to its former shape; the
// pairs themselves stay. Without a broadphase handle there are no pairs.
void PhysicsWorld::Impl::CleanPairs(btCollisionObject& object) {
    if (object.getBroadphaseHandle())
        world.getPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(), &dispatcher);
}

// Sets up the Bullet body anew from its record: kind, mass, sleeping, gravity and locked axes. A
// setter can therefore change one field and call this, whatever the state before. A dynamic body
// is woken by it, and a kinematic one loses its velocities.
void PhysicsWorld::Impl::ApplyBodyKind(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    const bool hasShape = rb.getCollisionShape() == &b.compound;
    if (b.kinematic) {
        // Mass 0 makes Bullet mark the body as static, so the flags are changed after this call,
        // swapping static for kinematic.
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // Its pose is set from outside, so Bullet has to keep looking at it even after a pause in
        // its movement.
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setGravity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // Inertia comes from the compound's children. Without any it stays zero, which Bullet
        // treats as a body that contacts cannot turn.
        if (hasShape) b.compound.calculateLocalInertia(b.mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(b.mass, inertia);
        // The mass call changes only the local inertia; this carries it over to the world-space
        // tensor for the present rotation.
        rb.updateInertiaTensor();
        rb.forceActivationState(b.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rb.activate(true);
        // Comes after the mass, because Bullet turns the acceleration into a force with the mass
        // the body has at this moment.
        rb.setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    }
    rb.setLinearFactor(FreeAxes(b.constraints, RigidbodyConstraints::FreezePositionX,
                                RigidbodyConstraints::FreezePositionY,
                                RigidbodyConstraints::FreezePositionZ));
    rb.setAngularFactor(FreeAxes(b.constraints, RigidbodyConstraints::FreezeRotationX,
                                 RigidbodyConstraints::FreezeRotationY,
                                 RigidbodyConstraints::FreezeRotationZ));
    // A body that cannot turn keeps a zero angular velocity, so its gyroscopic impulse is zero: the solver
    // need not work it out for every such body every step.
    const bool turns =
        (b.constraints & RigidbodyConstraints::FreezeRotation) != RigidbodyConstraints::FreezeRotation;
    rb.setFlags(turns ? rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                      : rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

// Has to follow each change to the compound's children. It swaps between the compound and the
// empty shape when the first collider arrives or the last one leaves, and then refreshes what
// depends on the shape.
void PhysicsWorld::Impl::RefreshBodyShape(BodyRec& b) {
    btCollisionShape* wanted = b.colliders.empty() ? static_cast<btCollisionShape*>(&b.empty) : &b.compound;
    if (b.rb->getCollisionShape() != wanted) {
        b.rb->setCollisionShape(wanted);
        CleanPairs(*b.rb);
    }
    // Bullet estimates a compound's inertia from its bounds, so these are brought up to date
    // before ApplyBodyKind reads them. The broadphase box comes last, once shape and bounds are
    // settled.
    b.compound.recalculateLocalAabb();
    ApplyBodyKind(b);
    world.updateSingleAabb(b.rb.get());
}

// Expects a built shape, a pose already in the body's frame, and a collider that is neither in the
// world nor on another body. Both refusals come before the first change, so the body stays as it
// was.
void PhysicsWorld::Impl::AddToBody(ColliderRec& c, BodyRec& b) {
    if (c.isMesh)
        throw std::invalid_argument("PhysicsWorld: expected a collider that can join a body, got mesh " +
                                    IdText(c.id));
    if (c.isTrigger)
        throw std::invalid_argument("PhysicsWorld: expected a collider that can join a body, got trigger " +
                                    IdText(c.id));
    c.body = &b;
    b.colliders.push_back(&c);
    b.compound.addChildShape(ShapeTransform(c), c.shape.get());
    RefreshBodyShape(b);
}

// Leaves the collider in neither form and its pose still relative to the old body. Callers go on
// to AddStatic or AddToBody, with a new pose where the frame changes, or erase the record.
void PhysicsWorld::Impl::RemoveFromBody(ColliderRec& c) {
    BodyRec& b = *c.body;
    // Bullet fills the gap with the last child, so child indices need not follow the order of
    // b.colliders. Look-ups go through the child's user pointer for that reason.
    b.compound.removeChildShape(c.shape.get());
    b.colliders.erase(std::find(b.colliders.begin(), b.colliders.end(), &c));
    c.body = nullptr;
    // Cached contact data is tied to child indices, which may just have shifted. RefreshBodyShape
    // clears it only when the whole shape is swapped, so it is done here too.
    CleanPairs(*b.rb);
    RefreshBodyShape(b);
}

// Expects a built shape and a pose in world space. The user index and pointer set here are what
// PairFilter, Resolve and LayerUnion rely on.
void PhysicsWorld::Impl::AddStatic(ColliderRec& c) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(ShapeTransform(c));
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kStaticObject);
    if (c.isTrigger) {
        // No push, and awake so that Bullet tests it against resting colliders too.
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Bullet skips a pair in which both sides are inactive, so sleeping bodies that lie on
        // static colliders cost no narrow tests.
        c.object->forceActivationState(ISLAND_SLEEPING);
    }
    // The open mask lets a static pair pass the first test of PairFilter, which then keeps it if
    // one of the two is a trigger.
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::RemoveStatic(ColliderRec& c) {
    world.removeCollisionObject(c.object.get());
    c.object.reset();
}

// Moves the shape to where pose and center now put it, in either form, and refreshes the
// broadphase box so that the next query or step finds it there.
void PhysicsWorld::Impl::RefreshPlacement(ColliderRec& c) {
    if (c.body) {
        BodyRec& b = *c.body;
        for (int i = 0; i < b.compound.getNumChildShapes(); ++i)
            if (b.compound.getChildShape(i) == c.shape.get())
                b.compound.updateChildTransform(i, ShapeTransform(c));
        // A sleeping body would otherwise stay at rest although one of its colliders has moved.
        b.rb->activate(true);
        world.updateSingleAabb(b.rb.get());
    } else {
        c.object->setWorldTransform(ShapeTransform(c));
        world.updateSingleAabb(c.object.get());
    }
}

// The comma expression installs the allocator before Impl creates its first Bullet object.
PhysicsWorld::PhysicsWorld(bool plainStep)
    : impl_((CountLibraryAllocations(), std::make_unique<Impl>(plainStep))) {}
PhysicsWorld::~PhysicsWorld() = default;

// Bodies are created with the world's gravity switched off, so the new value has to reach each of
// them through ApplyBodyKind. That also wakes the dynamic ones, which lets resting bodies react.
void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    impl_->bodies.ForEach([&](std::uint32_t, std::unique_ptr<BodyRec>& b) { impl_->ApplyBodyKind(*b); });
}

glm::vec3 PhysicsWorld::GetGravity() const {
    return impl_->gravity;
}

// Both halves in one call. PhysicsSubsystem calls them separately so that it can write the poses
// back in between.
void PhysicsWorld::Step(float dt) {
    Simulate(dt);
    DeliverContacts();
}

// Steps and collects contacts without calling a handler; they wait until DeliverContacts.
void PhysicsWorld::Simulate(float dt) {
    if (impl_->stepping)
        throw std::logic_error(
            "PhysicsWorld::Simulate: expected a call between steps, got one from a contact handler");
    // The negated form also refuses NaN, for which a test of dt <= 0 would be false.
    if (!(dt > 0))
        throw std::invalid_argument("PhysicsWorld::Simulate: expected a step time greater than 0, got " +
                                    std::to_string(dt));
    impl_->stepping = true;
    try {
        // No sub-steps: exactly one step of dt.
        impl_->world.stepSimulation(dt, 0, dt);
        impl_->CollectContacts();
    } catch (...) {
        // Without this, one failure would make the world refuse each later step as if a handler
        // were still running.
        impl_->stepping = false;
        throw;
    }
    impl_->stepping = false;
}

// Holds the same flag as Simulate, so a handler can change bodies and colliders but cannot start a
// step or another delivery.
void PhysicsWorld::DeliverContacts() {
    if (impl_->stepping)
        throw std::logic_error(
            "PhysicsWorld::DeliverContacts: expected a call between steps, got one from a contact handler");
    impl_->stepping = true;
    try {
        impl_->DeliverContacts();
    } catch (...) {
        // A throwing handler ends the round. What is still pending is dropped and does not turn up
        // again after the next step.
        impl_->pending.clear();
        impl_->stepping = false;
        throw;
    }
    impl_->pending.clear();
    impl_->stepping = false;
}

// A new body has the empty shape and no inertia; both change once a collider joins through
// AddToBody.
BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    if (!(desc.mass > 0))
        throw std::invalid_argument("PhysicsWorld::CreateBody: expected a mass greater than 0, got " +
                                    std::to_string(desc.mass));
    auto rec = std::make_unique<BodyRec>();
    rec->id = static_cast<BodyId>(impl_->nextBody++);
    rec->userData = desc.userData;
    rec->mass = desc.mass;
    rec->kinematic = desc.isKinematic;
    rec->useGravity = desc.useGravity;
    rec->canSleep = desc.canSleep;
    rec->constraints = desc.constraints;
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, &rec->empty, btVector3(0, 0, 0));
    info.m_startWorldTransform = ToBt(desc.pose);
    // Bullet takes damping as a fraction from 0 to 1, so a drag of 5 acts like 1.
    info.m_linearDamping = std::clamp(desc.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(desc.angularDrag, 0.0f, 1.0f);
    rec->rb = std::make_unique<btRigidBody>(info);
    // The record is on the heap, so this address stays right when the unique_ptr moves into the
    // index below.
    rec->rb->setUserPointer(rec.get());
    rec->rb->setUserIndex(kBodyObject);
    // Set before the body is added, so that Bullet does not give it the world's gravity and
    // ApplyBodyKind can decide for each body.
    rec->rb->setFlags(rec->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    impl_->world.addRigidBody(rec->rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // The filter group given above is the same for dynamic and kinematic bodies, so SetKinematic
    // can switch later without adding the body again.
    impl_->ApplyBodyKind(*rec);
    const BodyId id = rec->id;
    impl_->bodies.Insert(static_cast<std::uint32_t>(id), std::move(rec));
    return id;
}

// The colliders outlive the body: each becomes a static one at the place it had. RemoveFromBody
// shortens the list, which ends the loop.
void PhysicsWorld::DestroyBody(BodyId body) {
    BodyRec& b = impl_->Body(body);
    const btTransform bodyPose = b.rb->getWorldTransform();
    while (!b.colliders.empty()) {
        ColliderRec& c = *b.colliders.back();
        // AddStatic reads the pose as a world pose, so the local one is converted first. An
        // unrotated body at (3,0,0) with a collider at (0,1,0) leaves it at (3,1,0).
        const Pose world = ToPose(bodyPose * ToBt(c.pose));
        impl_->RemoveFromBody(c);
        c.pose = world;
        impl_->AddStatic(c);
    }
    impl_->world.removeRigidBody(b.rb.get());
    impl_->bodies.Erase(static_cast<std::uint32_t>(body));
}

bool PhysicsWorld::IsValid(BodyId body) const {
    return impl_->bodies.Contains(static_cast<std::uint32_t>(body));
}

Pose PhysicsWorld::GetBodyPose(BodyId body) const {
    return ToPose(impl_->Body(body).rb->getWorldTransform());
}

// Empty for a sleeping body, so a caller can skip it with a single look-up. A body that may not
// sleep counts as awake even at rest.
std::optional<Pose> PhysicsWorld::GetAwakeBodyPose(BodyId body) const {
    const btRigidBody& rb = *impl_->Body(body).rb;
    if (rb.getActivationState() == ISLAND_SLEEPING) return std::nullopt;
    return ToPose(rb.getWorldTransform());
}

void PhysicsWorld::SetBodyPose(BodyId body, const Pose& pose) {
    BodyRec& b = impl_->Body(body);
    b.rb->setWorldTransform(ToBt(pose));
    // Bullet gets a kinematic body's velocity from the gap between this older pose and the new
    // one: 0.1 covered in a step of 0.02 gives 5 per second. So it is left alone there, and moved
    // along for a dynamic body, where the change is a jump.
    if (!b.kinematic) b.rb->setInterpolationWorldTransform(ToBt(pose));
    b.rb->activate(true);
    impl_->world.updateSingleAabb(b.rb.get());
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId body) const {
    return ToGlm(impl_->Body(body).rb->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(BodyId body, glm::vec3 velocity) {
    BodyRec& b = impl_->Body(body);
    if (b.kinematic) return;  // kinematic bodies move only by their poses
    // Bullet stores the velocity as given, so the factor has to clear locked axes here: with y
    // locked, (1,2,3) becomes (1,0,3).
    b.rb->setLinearVelocity(ToBt(velocity) * b.rb->getLinearFactor());
    b.rb->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId body) const {
    return ToGlm(impl_->Body(body).rb->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId body, glm::vec3 velocity) {
    BodyRec& b = impl_->Body(body);
    if (b.kinematic) return;
    b.rb->setAngularVelocity(ToBt(velocity) * b.rb->getAngularFactor());
    b.rb->activate(true);
}

bool PhysicsWorld::IsKinematic(BodyId body) const {
    return impl_->Body(body).kinematic;
}

void PhysicsWorld::SetKinematic(BodyId body, bool kinematic) {
    BodyRec& b = impl_->Body(body);
    // Returns early because ApplyBodyKind would wake a dynamic body and clear a kinematic body's
    // velocities although nothing had changed.
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    // Start the kinematic velocity estimate from where the body is now.
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    impl_->ApplyBodyKind(b);
}

bool PhysicsWorld::GetUseGravity(BodyId body) const {
    return impl_->Body(body).useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId body, bool useGravity) {
    BodyRec& b = impl_->Body(body);
    b.useGravity = useGravity;
    // A kinematic body only has the wish recorded; ApplyBodyKind applies it when the body becomes
    // dynamic.
    if (!b.kinematic) b.rb->setGravity(useGravity ? ToBt(impl_->gravity) : btVector3(0, 0, 0));
    b.rb->activate(true);
}

// Read from the record, because Bullet holds mass 0 while the body is kinematic.
float PhysicsWorld::GetMass(BodyId body) const {
    return impl_->Body(body).mass;
}

void PhysicsWorld::SetMass(BodyId body, float mass) {
    if (!(mass > 0))
        throw std::invalid_argument("PhysicsWorld::SetMass: expected a mass greater than 0, got " +
                                    std::to_string(mass));
    BodyRec& b = impl_->Body(body);
    b.mass = mass;
    // Inertia depends on the mass, so the whole set-up is done again and not just the mass
    // replaced.
    impl_->ApplyBodyKind(b);
}

// Kept by Bullet alone, not in the record; ApplyBodyKind leaves damping as it is.
void PhysicsWorld::SetDamping(BodyId body, float drag, float angularDrag) {
    impl_->Body(body).rb->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
}

std::uint32_t PhysicsWorld::GetConstraints(BodyId body) const {
    return impl_->Body(body).constraints;
}

void PhysicsWorld::SetConstraints(BodyId body, std::uint32_t constraints) {
    BodyRec& b = impl_->Body(body);
    b.constraints = constraints;
    impl_->ApplyBodyKind(b);
}

bool PhysicsWorld::IsSleeping(BodyId body) const {
    return impl_->Body(body).rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId body) {
    impl_->Body(body).rb->activate(true);
}

std::uint64_t PhysicsWorld::GetUserData(BodyId body) const {
    return impl_->Body(body).userData;
}

// A bad layer or shape throws before an id is taken or anything enters the world.
ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, const Pose& worldPose) {
    auto rec = NewColliderRec(desc, worldPose);
    impl_->BuildShape(*rec);
    rec->id = static_cast<ColliderId>(impl_->nextCollider++);
    impl_->AddStatic(*rec);
    const ColliderId id = rec->id;
    impl_->colliders.Insert(static_cast<std::uint32_t>(id), std::move(rec));
    return id;
}

// Mesh and trigger are refused here although AddToBody checks them too: by then the record would
// be in the index, and a throw would leave a collider that is neither static nor on a body.
ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, BodyId body, const Pose& localPose) {
    BodyRec& b = impl_->Body(body);
    auto rec = NewColliderRec(desc, localPose);
    impl_->BuildShape(*rec);
    if (rec->isMesh)
        throw std::invalid_argument("PhysicsWorld::CreateCollider: expected a shape that can join " +
                                    IdText(body) + ", got a mesh");
    if (rec->isTrigger)
        throw std::invalid_argument("PhysicsWorld::CreateCollider: expected a collider that can join " +
                                    IdText(body) + ", got a trigger");
    rec->id = static_cast<ColliderId>(impl_->nextCollider++);
    // Taken before the move, which leaves rec empty; the record itself stays where it is.
    ColliderRec& c = *rec;
    impl_->colliders.Insert(static_cast<std::uint32_t>(c.id), std::move(rec));
    impl_->AddToBody(c, b);
    return c.id;
}

// The collider leaves Bullet first, because erasing the record frees the shape and object that
// Bullet points to.
void PhysicsWorld::DestroyCollider(ColliderId collider) {
    ColliderRec& c = impl_->Collider(collider);
    if (c.body)
        impl_->RemoveFromBody(c);
    else
        impl_->RemoveStatic(c);
    impl_->colliders.Erase(static_cast<std::uint32_t>(collider));
}

bool PhysicsWorld::IsValid(ColliderId collider) const {
    return impl_->Find(collider) != nullptr;
}

// Both ids and the kind are checked before the collider leaves its old place, so a refused call
// changes nothing. A collider already on this body is taken off and put back with the new pose.
void PhysicsWorld::AttachCollider(ColliderId collider, BodyId body, const Pose& localPose) {
    ColliderRec& c = impl_->Collider(collider);
    BodyRec& b = impl_->Body(body);
    if (c.isMesh)
        throw std::invalid_argument(
            "PhysicsWorld::AttachCollider: expected a collider that can join a body, got mesh " +
            IdText(collider));
    if (c.isTrigger)
        throw std::invalid_argument(
            "PhysicsWorld::AttachCollider: expected a collider that can join a body, got trigger " +
            IdText(collider));
    if (c.body)
        impl_->RemoveFromBody(c);
    else
        impl_->RemoveStatic(c);
    c.pose = localPose;
    impl_->AddToBody(c, b);
}

void PhysicsWorld::DetachCollider(ColliderId collider, const Pose& worldPose) {
    ColliderRec& c = impl_->Collider(collider);
    // A collider that is already static is simply moved to the given pose.
    if (!c.body) {
        SetColliderPose(collider, worldPose);
        return;
    }
    impl_->RemoveFromBody(c);
    c.pose = worldPose;
    impl_->AddStatic(c);
}

BodyId PhysicsWorld::GetAttachedBody(ColliderId collider) const {
    const ColliderRec& c = impl_->Collider(collider);
    return c.body ? c.body->id : BodyId::None;
}

// The pose is read in world space for a static collider and in the body's frame for an attached
// one. GetColliderPose returns it in the same frame; GetColliderWorldPose converts it.
void PhysicsWorld::SetColliderPose(ColliderId collider, const Pose& pose) {
    ColliderRec& c = impl_->Collider(collider);
    c.pose = pose;
    impl_->RefreshPlacement(c);
}

Pose PhysicsWorld::GetColliderPose(ColliderId collider) const {
    return impl_->Collider(collider).pose;
}

Pose PhysicsWorld::GetColliderWorldPose(ColliderId collider) const {
    const ColliderRec& c = impl_->Collider(collider);
    if (!c.body) return c.pose;
    return ToPose(c.body->rb->getWorldTransform() * ToBt(c.pose));
}

void PhysicsWorld::SetShape(ColliderId collider, const ShapeDesc& shape) {
    ColliderRec& c = impl_->Collider(collider);
    if (c.body && std::holds_alternative<MeshShape>(shape))
        throw std::invalid_argument("PhysicsWorld::SetShape: expected a shape that can stay on the body of " +
                                    IdText(collider) + ", got a mesh");
    // Build first so that a bad shape leaves the collider as it was.
    ColliderRec fresh;
    fresh.shapeDesc = shape;
    impl_->BuildShape(fresh);
    // Remembered now, because RemoveFromBody clears c.body and the collider has to go back to the
    // same form.
    BodyRec* body = c.body;
    if (body)
        impl_->RemoveFromBody(c);
    else
        impl_->RemoveStatic(c);
    c.shapeDesc = std::move(fresh.shapeDesc);
    // Replaces the old shape first, while the arrays and the mesh interface it points to still
    // exist.
    c.shape = std::move(fresh.shape);
    // Moved and not copied, because the new shape holds pointers into these buffers and a move
    // hands them over in place.
    c.meshVertices = std::move(fresh.meshVertices);
    c.meshIndices = std::move(fresh.meshIndices);
    c.meshInterface = std::move(fresh.meshInterface);
    c.isMesh = fresh.isMesh;
    // Until here the pointer names the temporary record, which ends with this function.
    c.shape->setUserPointer(&c);
    if (body)
        impl_->AddToBody(c, *body);
    else
        impl_->AddStatic(c);
}

void PhysicsWorld::SetCenter(ColliderId collider, glm::vec3 center) {
    ColliderRec& c = impl_->Collider(collider);
    c.center = center;
    impl_->RefreshPlacement(c);
}

// Copies both spans into a new mesh and goes through SetShape, so the tree is rebuilt in full. Id,
// pose, layer and user data stay the same, and bad indices leave the old mesh in place.
void PhysicsWorld::UpdateMesh(ColliderId collider, std::span<const glm::vec3> vertices,
                              std::span<const std::uint32_t> indices) {
    if (!impl_->Collider(collider).isMesh)
        throw std::invalid_argument("PhysicsWorld::UpdateMesh: expected a mesh collider, got " +
                                    IdText(collider) + " of another shape");
    SetShape(collider, MeshShape{{vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
}

int PhysicsWorld::GetLayer(ColliderId collider) const {
    return impl_->Collider(collider).layer;
}

// Changing the record is enough: LayerUnion reads the layer from there, and PairFilter does not
// look at layers.
void PhysicsWorld::SetLayer(ColliderId collider, int layer) {
    CheckLayer(layer);
    impl_->Collider(collider).layer = layer;
}

bool PhysicsWorld::IsTrigger(ColliderId collider) const {
    return impl_->Collider(collider).isTrigger;
}

std::uint64_t PhysicsWorld::GetUserData(ColliderId collider) const {
    return impl_->Collider(collider).userData;
}

// There is one handler for each phase, and setting it replaces the one before.
void PhysicsWorld::SetContactBeginHandler(ContactHandler handler) {
    impl_->onBegin = std::move(handler);
}
void PhysicsWorld::SetContactStayHandler(ContactHandler handler) {
    impl_->onStay = std::move(handler);
}
void PhysicsWorld::SetContactEndHandler(ContactHandler handler) {
    impl_->onEnd = std::move(handler);
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.Size();
}
std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.Size();
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("CheckLayer: expected a layer in 0.." + std::to_string(kLayerCount - 1) +
                                ", got " + std::to_string(layer));
}

}  // namespace engine
