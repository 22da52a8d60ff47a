#pragma once

// Internal to pawpath_physics: the Bullet side of PhysicsWorld.

#include <glm/glm.hpp>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/physics/FreeBodySolver.h"
#include "engine/physics/IdIndex.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StepWorld.h"

namespace engine {

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(glm::normalize(p.rotation)), ToBt(p.position));
}
inline Pose ToPose(const btTransform& t) {
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kQueryObject = 0, kStaticObject = 1, kBodyObject = 2 };

struct BodyRec;

// The records live in the physics pool beside the library's blocks of the same bodies.
struct PooledRecord {
    static void* operator new(std::size_t size) { return BlockPool::Shared().Allocate(size); }
    static void operator delete(void* block) noexcept { BlockPool::Shared().Free(block); }
};

struct ColliderRec : PooledRecord {
    ColliderId id = ColliderId::None;
    ShapeDesc shapeDesc;
    glm::vec3 center{0.0f};
    int layer = 0;
    bool isTrigger = false;
    std::uint64_t userData = 0;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh colliders: the triangle data Bullet reads in place.
    std::vector<glm::vec3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    bool isMesh = false;
    BodyRec* body = nullptr;
    // World pose when static, pose relative to the body when attached.
    Pose pose;
    std::unique_ptr<btCollisionObject> object;  // static colliders only
};

struct BodyRec : PooledRecord {
    BodyId id = BodyId::None;
    std::uint64_t userData = 0;
    btCompoundShape compound{true, 0};
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRec*> colliders;
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    bool canSleep = true;
    std::uint32_t constraints = 0;
};

// Static colliders never pair with each other; everything else may.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct TouchPoint {
    std::uint64_t key = 0;
    std::uint32_t seq = 0;
    ColliderRec* a = nullptr;  // the collider with the lower id
    ColliderRec* b = nullptr;
    ContactPoint pointForA;
};

struct PairState {
    std::uint64_t key = 0;
    ColliderId a = ColliderId::None;
    ColliderId b = ColliderId::None;
    bool trigger = false;
};

enum class ContactPhase : std::uint8_t { Begin, Stay, End };

struct PendingEvent {
    ContactPhase phase = ContactPhase::Begin;
    ColliderId self = ColliderId::None;
    ColliderId other = ColliderId::None;
    std::uint32_t offset = 0;
    std::uint32_t count = 0;
    bool trigger = false;
};

// Touching pairs (and contact points) the contact buffers hold before they first grow.
inline constexpr std::size_t kContactReserve = 256;

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    FreeBodySolver solver;
    StepWorld world;
    PairFilter filter;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    IdIndex<std::unique_ptr<BodyRec>> bodies;
    IdIndex<std::unique_ptr<ColliderRec>> colliders;
    std::uint32_t nextBody = 1;
    std::uint32_t nextCollider = 1;
    bool stepping = false;

    ContactHandler onBegin;
    ContactHandler onStay;
    ContactHandler onEnd;
    std::vector<TouchPoint> touches;
    std::vector<PairState> previousPairs;
    std::vector<PairState> currentPairs;
    std::vector<PendingEvent> pending;
    std::vector<ContactPoint> eventPoints;
    std::vector<const btCollisionObject*> candidates;  // scratch of the sphere cast
    std::vector<btCollisionObject*> overlapCandidates;
    btAlignedObjectArray<const btDbvtNode*> rayStack;

    explicit Impl(bool plainStep);
    ~Impl();

    BodyRec& Body(BodyId id) const;
    ColliderRec& Collider(ColliderId id) const;
    ColliderRec* Find(ColliderId id) const;

    // The collider behind a Bullet object and (for bodies) the child index of its compound shape.
    static ColliderRec* Resolve(const btCollisionObject* object, int childIndex);
    static ColliderRec* ResolveQuery(const btCollisionObject* object,
                                     const btCollisionWorld::LocalShapeInfo* info);
    static std::uint32_t LayerUnion(const btCollisionObject* object);

    void BuildShape(ColliderRec& c) const;
    void ApplyBodyKind(BodyRec& b);
    void RefreshBodyShape(BodyRec& b);
    void AddToBody(ColliderRec& c, BodyRec& b);
    void RemoveFromBody(ColliderRec& c);
    void AddStatic(ColliderRec& c);
    void RemoveStatic(ColliderRec& c);
    btTransform ShapeTransform(const ColliderRec& c) const;
    void RefreshPlacement(ColliderRec& c);
    void CleanPairs(btCollisionObject& object);

    // The broadphase's ray walk and btCollisionWorld::contactTest, on kept scratch: Bullet's own take heap
    // blocks on every call.
    void RayWalk(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& ray,
                 const btVector3& aabbMin, const btVector3& aabbMax);
    void ContactTest(btCollisionObject& query, btCollisionWorld::ContactResultCallback& cb);

    void CollectContacts();
    void DeliverContacts();
};

std::string IdText(ColliderId id);
std::string IdText(BodyId id);

}  // namespace engine
