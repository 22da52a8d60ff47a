/*
 * Answers raycasts, sphere sweeps and overlap tests against the Bullet world with collider and
 * body ids. A query first gathers objects by their bounds, through RayWalk or ContactTest, then
 * runs an exact test on those left. Layers are checked twice: on the union of an object's layers
 * to skip it early, then on the collider that was hit. The candidate lists and the tree stack live
 * in Impl and are reused by each query, so although the queries are const, two must not run on one
 * world at once.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/ShapeCasts.h"

namespace engine {

namespace {

// A null collider counts as outside the mask, so callers can pass a failed lookup straight in.
// Layer 3 tests bit 8, which a mask of 9 contains. The layer must be below 32 for the shift to be
// defined.
bool InMask(const ColliderRec* c, std::uint32_t mask) {
    return c && (mask & (1u << c->layer)) != 0;
}

// Unit direction and usable length, or false when the query can find nothing.
bool PrepareCast(glm::vec3 direction, float maxDistance, glm::vec3& unit, float& length) {
    const float len = glm::length(direction);
    // The negated comparisons also reject NaN, which fails every ordering test.
    if (!(len > 1e-12f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    unit = direction / len;
    // An infinite distance becomes a finite one, as the end point is computed from it. The
    // direction's own length has no effect: (0, 0, 5) with a distance of 10 reaches 10 units, not
    // 50, unless the cap is lower.
    length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    return true;
}

// A coarse test only: a body can hold colliders of several layers, so one that passes may still
// have colliders outside the mask.
bool ProxyMayMatch(btBroadphaseProxy* proxy, std::uint32_t mask) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (PhysicsWorld::Impl::LayerUnion(object) & mask) != 0;
}

// Keeps the nearest hit in the mask. It fills everything in hit but the distance and the point,
// which Raycast derives afterwards from the final fraction.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    PhysicsHit hit;
    explicit ClosestRay(std::uint32_t layerMask) : mask(layerMask) {
        // Selects Bullet's GJK caster for rays against convex shapes instead of its default
        // subsimplex one.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && ProxyMayMatch(proxy, mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* c = PhysicsWorld::Impl::ResolveQuery(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the unchanged fraction lets the search go on as if nothing was hit, so a
        // collider outside the mask does not hide what lies behind it.
        if (!InMask(c, mask) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this pointer, so without it Raycast would report a miss.
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = glm::normalize(ToGlm(n));
        hit.collider = c->id;
        hit.body = c->body ? c->body->id : BodyId::None;
        // For a child of a compound Bullet can put the child's index in this same field, so it
        // counts as a triangle only for a mesh.
        hit.triangleIndex = (c->isMesh && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// Collects mesh hits along the whole sweep instead of stopping at the nearest, with one entry per
// collider. It appends to the caller's list.
struct AllSweep final : btCollisionWorld::ConvexResultCallback {
    std::uint32_t mask;
    float length;
    std::vector<PhysicsHit>& hits;
    // Entries before this index were there before this sweep began and are never replaced by it.
    std::size_t firstSwept;
    AllSweep(std::uint32_t layerMask, float len, std::vector<PhysicsHit>& out)
        : mask(layerMask), length(len), hits(out), firstSwept(out.size()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ConvexResultCallback::needsCollision(proxy) && ProxyMayMatch(proxy, mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderRec* c = PhysicsWorld::Impl::ResolveQuery(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!InMask(c, mask)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        PhysicsHit hit;
        // Used without a transform: despite its name, Bullet gives this point in world space.
        hit.point = ToGlm(r.m_hitPointLocal);
        // A zero normal stays zero, since normalizing it would give NaN.
        hit.normal = n.length2() > 0 ? glm::normalize(ToGlm(n)) : glm::vec3(0.0f);
        // The fraction runs from 0 to 1 over the sweep: 0.25 of a length of 20 is a distance of 5.
        hit.distance = float(r.m_hitFraction) * length;
        hit.collider = c->id;
        hit.body = c->body ? c->body->id : BodyId::None;
        hit.triangleIndex = (c->isMesh && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        // One hit per collider (a mesh reports each triangle it meets): keep the nearest.
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (hits[i].collider != hit.collider) continue;
            // If a mesh reports triangles at 6, 4 and 5, the 4 replaces the 6 and the 5 is
            // ignored.
            if (i >= firstSwept && hit.distance < hits[i].distance) hits[i] = hit;
            return m_closestHitFraction;
        }
        hits.push_back(hit);
        return m_closestHitFraction;  // keep 1: every hit is wanted
    }
};

// Gathers the distinct colliders that touch the query object, up to the size of the caller's span.
struct Overlap final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    std::uint32_t mask;
    std::span<ColliderId> out;
    int count = 0;
    Overlap(const btCollisionObject* q, std::uint32_t layerMask, std::span<ColliderId> results)
        : query(q), mask(layerMask), out(results) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != query && ContactResultCallback::needsCollision(proxy) &&
               ProxyMayMatch(proxy, mask);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may also report points where the shapes are still apart; a gap above this
        // tolerance is no overlap.
        if (cp.getDistance() > 1e-4f) return 0;
        // The pair can arrive in either order, since ContactTest puts compound children first and
        // the query first otherwise. The index then tells which child was touched.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        ColliderRec* c = PhysicsWorld::Impl::Resolve(other->getCollisionObject(), other->m_index);
        if (!InMask(c, mask)) return 0;
        // Two shapes can meet in several points, but their collider is listed once.
        for (int i = 0; i < count; ++i)
            if (out[i] == c->id) return 0;
        // Once the span is full, further colliders are dropped and count stays at its size.
        // Callers can read a full span as a sign that there may be more.
        if (count < static_cast<int>(out.size())) out[count++] = c->id;
        return 0;
    }
};

// Direction inverse, signs and length of a broadphase ray from one point to another.
void SetUpRay(btBroadphaseRayCallback& ray, const btVector3& from, const btVector3& to) {
    const btVector3 delta = to - from;
    // Equal end points have no direction; zero replaces it, as normalizing would divide by zero.
    const btVector3 dir = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
    for (int i = 0; i < 3; ++i) {
        // An axis the ray does not move along gets a huge inverse instead of a division by zero.
        // For direction (0, 0, -1) the inverses are (large, large, -1) and the signs (0, 0, 1).
        ray.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0;
    }
    // The unit direction times the full offset is the ray's length, the limit for the tree walk.
    ray.m_lambda_max = dir.dot(delta);
}

// Collects the objects whose bounds the swept sphere passes through.
struct SweepCandidates final : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& out;
    SweepCandidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& list)
        : out(list) {
        SetUpRay(*this, from, to);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Only gathers here; SphereCastAll runs its exact tests after the walk has finished.
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// What btCollisionWorld::rayTest does per broadphase proxy: the exact ray test of that object.
struct SingleRay final : btBroadphaseRayCallback {
    btTransform fromT;
    btTransform toT;
    btCollisionWorld::RayResultCallback& result;
    SingleRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
        : fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to), result(cb) {
        SetUpRay(*this, from, to);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than fraction 0. LeafToRay ignores the return value, so the walk
        // still visits the other leaves, but without an exact test.
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result.needsCollision(object->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(fromT, toT, object, object->getCollisionShape(),
                                            object->getWorldTransform(), result);
        return true;
    }
};

// Adapts the tree's leaf visitor to a broadphase ray callback: RayWalk walks the trees itself, and
// their leaves hold the proxies.
struct LeafToRay final : btDbvt::ICollide {
    btBroadphaseRayCallback& ray;
    explicit LeafToRay(btBroadphaseRayCallback& r) : ray(r) {}
    void Process(const btDbvtNode* leaf) override {
        ray.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

// Objects whose bounds meet a box.
struct AabbCandidates final : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>& out;
    explicit AabbCandidates(std::vector<btCollisionObject*>& list) : out(list) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Hands each narrowphase point of one pair to the overlap callback, as btCollisionWorld's own result does.
struct OverlapResult final : btManifoldResult {
    btCollisionWorld::ContactResultCallback& cb;
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                  btCollisionWorld::ContactResultCallback& callback)
        : btManifoldResult(a, b), cb(callback) {
        // Makes the algorithms look as far apart as the callback asks for.
        m_closestPointDistanceThreshold = callback.m_closestDistanceThreshold;
    }
    // Replaces the base version, which stores points in a manifold. That is why ContactTest can
    // pass null for the manifold.
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        btManifoldPoint pt(btVector3(0, 0, 0), btVector3(0, 0, 0), normalOnB, depth);
        // The depth is negative in penetration: with the normal (0, 1, 0), a point on B at y = 1
        // and a depth of -0.2, the point on A lies at y = 0.8.
        pt.m_positionWorldOnA = pointOnB + normalOnB * depth;
        pt.m_positionWorldOnB = pointOnB;
        cb.addSingleResult(pt, m_body0Wrap, m_partId0, m_index0, m_body1Wrap, m_partId1, m_index1);
    }
};

// Exact sweep of a sphere against a box, sphere or capsule collider placed at shapeWorld.
std::optional<PhysicsHit> SweepPrimitive(const ColliderRec& c, const btTransform& shapeWorld,
                                         glm::vec3 origin, glm::vec3 unit, float radius, float length) {
    const Pose pose = ToPose(shapeWorld);
    const glm::quat inv = glm::inverse(pose.rotation);
    // Works in the collider's own frame, where boxes are axis aligned and shapes sit at the
    // origin. Rotating and moving keep lengths, so t is also the world distance.
    const glm::vec3 o = inv * (origin - pose.position);
    const glm::vec3 d = inv * unit;
    // Negative means a miss, which is also the answer for a shape none of the branches handles.
    float t = -1;
    glm::vec3 surface(0.0f), normal(0.0f);
    const auto finish = [&](glm::vec3 centre, glm::vec3 closest) {
        surface = closest;
        const glm::vec3 away = centre - closest;
        const float len = glm::length(away);
        // If the centre lies on or in the box there is no outward direction, so the normal faces
        // against the sweep.
        normal = len > 0 ? away / len : -d;
    };
    if (auto* box = std::get_if<BoxShape>(&c.shapeDesc)) {
        t = shapecast::SweepBox(o, d, radius, box->halfExtents);
        if (t >= 0) finish(o + d * t, shapecast::ClosestOnBox(o + d * t, box->halfExtents));
    } else if (auto* sphere = std::get_if<SphereShape>(&c.shapeDesc)) {
        t = shapecast::SweepSphere(o, d, radius, glm::vec3(0.0f), sphere->radius);
        if (t >= 0) {
            const glm::vec3 centre = o + d * t;
            const float len = glm::length(centre);
            const glm::vec3 n = len > 0 ? centre / len : -d;
            surface = n * sphere->radius;
            normal = n;
        }
    } else if (auto* capsule = std::get_if<CapsuleShape>(&c.shapeDesc)) {
        glm::vec3 a(0.0f);
        // Half the length of the inner segment, as height includes both caps: height 2 and radius
        // 0.5 put the ends at +0.5 and -0.5. A height of at most twice the radius leaves a sphere.
        a[capsule->axis] = std::max(0.0f, 0.5f * capsule->height - capsule->radius);
        const glm::vec3 b = -a;
        t = shapecast::SweepCapsule(o, d, radius, a, b, capsule->radius);
        if (t >= 0) {
            const glm::vec3 centre = o + d * t;
            const glm::vec3 axisPoint = shapecast::ClosestOnSegment(centre, a, b);
            const glm::vec3 away = centre - axisPoint;
            const float len = glm::length(away);
            normal = len > 0 ? away / len : -d;
            surface = axisPoint + normal * capsule->radius;
        }
    }
    // The sweeps take no maximum distance, so hits beyond the range are dropped here.
    if (t < 0 || t > length) return std::nullopt;
    PhysicsHit hit;
    hit.distance = t;
    // Back to world space: the point is rotated and moved, the normal only rotated.
    hit.point = pose.position + pose.rotation * surface;
    hit.normal = glm::normalize(pose.rotation * normal);
    hit.collider = c.id;
    hit.body = c.body ? c.body->id : BodyId::None;
    return hit;
}

}  // namespace

std::optional<PhysicsHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask) const {
    glm::vec3 unit;
    float length;
    if (!PrepareCast(direction, maxDistance, unit, length)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    ClosestRay cb(layerMask);
    SingleRay ray(from, to, cb);
    // Zero margins, because a ray has no thickness; SphereCastAll passes its radius here.
    impl_->RayWalk(from, to, ray, btVector3(0, 0, 0), btVector3(0, 0, 0));
    if (!cb.hasHit()) return std::nullopt;
    // The fraction is relative to the clamped length that set the end point, not to maxDistance.
    cb.hit.distance = float(cb.m_closestHitFraction) * length;
    cb.hit.point = origin + unit * cb.hit.distance;
    return cb.hit;
}

std::vector<PhysicsHit> PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                                    float maxDistance, std::uint32_t layerMask) const {
    std::vector<PhysicsHit> hits;
    SphereCastAll(origin, radius, direction, maxDistance, layerMask, hits);
    return hits;
}

void PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                 std::uint32_t layerMask, std::vector<PhysicsHit>& results) const {
    // Cleared before the checks, so results is empty on an early return or a throw and holds no
    // hits from an earlier call.
    results.clear();
    // Written as a negation so that a NaN radius is refused too.
    if (!(radius > 0))
        throw std::invalid_argument("PhysicsWorld::SphereCastAll: expected a radius greater than 0, got " +
                                    std::to_string(radius));
    glm::vec3 unit;
    float length;
    if (!PrepareCast(direction, maxDistance, unit, length)) return;

    // Colliders the sphere starts in are reported at distance 0 from the origin.
    const auto startsInside = [&](const ColliderRec& c) {
        results.push_back({origin, -unit, 0.0f, c.id, c.body ? c.body->id : BodyId::None, -1});
    };

    // Candidates from the broadphase, then an exact sweep per collider (Bullet's for meshes).
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    impl_->candidates.clear();
    SweepCandidates candidates(from, to, impl_->candidates);
    // The margins widen the bounds by the radius, so the thin ray finds whatever the sphere's
    // volume could reach.
    impl_->RayWalk(from, to, candidates, btVector3(-radius, -radius, -radius),
                   btVector3(radius, radius, radius));
    btSphereShape sphere(radius);
    // A stand-alone object that is never added to the world; it only serves to test whether the
    // sphere touches a mesh at its start.
    btCollisionObject startQuery;
    startQuery.setCollisionShape(&sphere);
    startQuery.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
    const btTransform fromT(btQuaternion::getIdentity(), from);
    const btTransform toT(btQuaternion::getIdentity(), to);
    for (const btCollisionObject* object : impl_->candidates) {
        if (!(Impl::LayerUnion(object) & layerMask)) continue;
        const auto sweep = [&](ColliderRec& c, const btTransform& shapeWorld) {
            if (!InMask(&c, layerMask)) return;
            if (c.isMesh) {
                // One slot is enough, as only whether the sphere touches this mesh matters.
                std::array<ColliderId, 1> overlap{};
                Overlap touching(&startQuery, layerMask, overlap);
                impl_->world.contactPairTest(&startQuery, c.object.get(), touching);
                if (touching.count > 0) {
                    startsInside(c);
                    return;
                }
                AllSweep cb(layerMask, length, results);
                btCollisionWorld::objectQuerySingle(&sphere, fromT, toT, c.object.get(), c.shape.get(),
                                                    shapeWorld, cb, 0);
                return;
            }
            if (auto hit = SweepPrimitive(c, shapeWorld, origin, unit, radius, length)) {
                // A distance of 0 means the sphere starts in contact; it is reported in the same
                // form as for a mesh, with the origin as its point.
                if (hit->distance > 0)
                    results.push_back(*hit);
                else
                    startsInside(c);
            }
        };
        // The user index tells what the user pointer holds: one collider for a static object, a
        // body record for a body. Casting without this check would misread the record.
        if (object->getUserIndex() == kStaticObject) {
            ColliderRec& c = *static_cast<ColliderRec*>(object->getUserPointer());
            sweep(c, object->getWorldTransform());
        } else if (object->getUserIndex() == kBodyObject) {
            auto* b = static_cast<BodyRec*>(object->getUserPointer());
            // Only a body whose current shape is its own compound has children to go through here;
            // others are passed over.
            if (object->getCollisionShape() != &b->compound) continue;
            for (int i = 0; i < b->compound.getNumChildShapes(); ++i)
                sweep(*static_cast<ColliderRec*>(b->compound.getChildShape(i)->getUserPointer()),
                      object->getWorldTransform() * b->compound.getChildTransform(i));
        }
    }
    // Candidates come in tree order, not by distance. Callers that cut the list short rely on this
    // sort, and equal distances keep the order in which they were found.
    std::stable_sort(results.begin(), results.end(),
                     [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
}

int PhysicsWorld::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                             std::span<ColliderId> results, std::uint32_t layerMask) const {
    if (results.empty()) return 0;
    // Negative half extents count as 0, which leaves a flat or point-like box.
    btBoxShape box(ToBt(glm::max(halfExtents, glm::vec3(0.0f))));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBt(Pose{center, orientation}));
    Overlap cb(&query, layerMask, results);
    impl_->ContactTest(query, cb);
    return cb.count;
}

int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::span<ColliderId> results,
                                std::uint32_t layerMask) const {
    if (results.empty()) return 0;
    // A negative radius is treated as 0 here, whereas SphereCastAll throws.
    btSphereShape sphere(std::max(radius, 0.0f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlap cb(&query, layerMask, results);
    impl_->ContactTest(query, cb);
    return cb.count;
}

// Runs the ray through each of the broadphase's trees with a stack kept between calls. The ray's
// inverse direction, signs and length must be set beforehand, which the callbacks do in their
// constructors through SetUpRay. Leaves are not visited in order of distance.
void PhysicsWorld::Impl::RayWalk(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& ray,
                                 const btVector3& aabbMin, const btVector3& aabbMax) {
    LeafToRay leaves(ray);
    for (const btDbvt& set : broadphase.m_sets)
        set.rayTestInternal(set.m_root, from, to, ray.m_rayDirectionInverse, ray.m_signs, ray.m_lambda_max,
                            aabbMin, aabbMax, rayStack, leaves);
}

// Tests one object that is not in the world against the objects whose bounds meet its own, and
// reports each contact point to cb.
void PhysicsWorld::Impl::ContactTest(btCollisionObject& query, btCollisionWorld::ContactResultCallback& cb) {
    btVector3 queryMin, queryMax;
    query.getCollisionShape()->getAabb(query.getWorldTransform(), queryMin, queryMax);
    // The list is shared between calls, so leftovers would be tested again.
    overlapCandidates.clear();
    AabbCandidates collect(overlapCandidates);
    broadphase.aabbTest(queryMin, queryMax, collect);
    const btCollisionObjectWrapper queryWrap(nullptr, query.getCollisionShape(), &query,
                                             query.getWorldTransform(), -1, -1);
    const auto test = [&](const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                          ebtDispatcherQueryType type) {
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, type);
        // Bullet may have no algorithm for a pair of shape types; such a pair yields no points.
        if (!algorithm) return;
        OverlapResult result(&a, &b, cb);
        algorithm->processCollision(&a, &b, world.getDispatchInfo(), &result);
        // The algorithm was built in memory owned by the dispatcher, so it is destroyed by hand
        // before its block is given back; delete would be wrong here.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    };
    for (btCollisionObject* object : overlapCandidates) {
        // The callback's filter and layer mask are applied before the costly exact test.
        if (object == &query || !cb.needsCollision(object->getBroadphaseHandle())) continue;
        const btCollisionObjectWrapper objectWrap(nullptr, object->getCollisionShape(), object,
                                                  object->getWorldTransform(), -1, -1);
        auto* body =
            object->getUserIndex() == kBodyObject ? static_cast<BodyRec*>(object->getUserPointer()) : nullptr;
        // Single shapes are tested whole, with -1 as the index.
        if (!body || object->getCollisionShape() != &body->compound) {
            test(queryWrap, objectWrap, BT_CLOSEST_POINT_ALGORITHMS);
            continue;
        }
        // A body's compound child by child, the way Bullet's compound algorithm pairs them (child first,
        // contact-point algorithms, children whose bounds miss skipped); that algorithm itself takes heap
        // blocks on every query.
        for (int i = 0; i < body->compound.getNumChildShapes(); ++i) {
            const btCollisionShape* child = body->compound.getChildShape(i);
            const btTransform childWorld = object->getWorldTransform() * body->compound.getChildTransform(i);
            btVector3 childMin, childMax;
            child->getAabb(childWorld, childMin, childMax);
            if (!TestAabbAgainstAabb2(childMin, childMax, queryMin, queryMax)) continue;
            // The child's index i goes into the wrapper, from which Overlap reads it to resolve
            // the collider. With -1 the children could not be told apart.
            const btCollisionObjectWrapper childWrap(&objectWrap, child, object, childWorld, -1, i);
            test(childWrap, queryWrap, BT_CONTACT_POINT_ALGORITHMS);
        }
    }
}

}  // namespace engine
