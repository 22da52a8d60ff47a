#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

bool InMask(const ColliderRec* c, std::uint32_t mask) {
    return c && (mask & (1u << c->layer)) != 0;
}

// Unit direction and usable length, or false when the query can find nothing.
bool PrepareCast(glm::vec3 direction, float maxDistance, glm::vec3& unit, float& length) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    unit = direction / len;
    length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    return true;
}

bool ProxyMayMatch(btBroadphaseProxy* proxy, std::uint32_t mask) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (PhysicsWorld::Impl::LayerUnion(object) & mask) != 0;
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    RaycastHit hit;
    explicit ClosestRay(std::uint32_t layerMask) : mask(layerMask) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && ProxyMayMatch(proxy, mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* c = PhysicsWorld::Impl::ResolveQuery(r.m_collisionObject, r.m_localShapeInfo);
        if (!InMask(c, mask) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = glm::normalize(ToGlm(n));
        hit.collider = c->id;
        hit.body = c->body ? c->body->id : BodyId::None;
        hit.triangleIndex = (c->isMesh && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

struct AllSweep final : btCollisionWorld::ConvexResultCallback {
    std::uint32_t mask;
    float length;
    std::vector<RaycastHit>& hits;
    std::size_t firstSwept;
    AllSweep(std::uint32_t layerMask, float len, std::vector<RaycastHit>& out)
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
        RaycastHit hit;
        hit.point = ToGlm(r.m_hitPointLocal);
        hit.normal = n.length2() > 0 ? glm::normalize(ToGlm(n)) : glm::vec3(0.0f);
        hit.distance = float(r.m_hitFraction) * length;
        hit.collider = c->id;
        hit.body = c->body ? c->body->id : BodyId::None;
        hit.triangleIndex = (c->isMesh && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        // One hit per collider (a mesh reports each triangle it meets): keep the nearest.
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (hits[i].collider != hit.collider) continue;
            if (i >= firstSwept && hit.distance < hits[i].distance) hits[i] = hit;
            return m_closestHitFraction;
        }
        hits.push_back(hit);
        return m_closestHitFraction;  // keep 1: every hit is wanted
    }
};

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
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        ColliderRec* c = PhysicsWorld::Impl::Resolve(other->getCollisionObject(), other->m_index);
        if (!InMask(c, mask)) return 0;
        for (int i = 0; i < count; ++i)
            if (out[i] == c->id) return 0;
        if (count < static_cast<int>(out.size())) out[count++] = c->id;
        return 0;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask) const {
    glm::vec3 unit;
    float length;
    if (!PrepareCast(direction, maxDistance, unit, length)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    ClosestRay cb(layerMask);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    cb.hit.distance = float(cb.m_closestHitFraction) * length;
    cb.hit.point = origin + unit * cb.hit.distance;
    return cb.hit;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                                    float maxDistance, std::uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, maxDistance, layerMask, hits);
    return hits;
}

void PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                 std::uint32_t layerMask, std::vector<RaycastHit>& results) const {
    results.clear();
    if (!(radius > 0))
        throw std::invalid_argument("sphere cast radius " + std::to_string(radius) + " must be > 0");
    glm::vec3 unit;
    float length;
    if (!PrepareCast(direction, maxDistance, unit, length)) return;

    // Colliders the sphere starts in: a sweep would miss or misplace them.
    std::array<ColliderId, 64> inside{};
    const int n = OverlapSphere(origin, radius, inside, layerMask);
    for (int i = 0; i < n; ++i) {
        const ColliderRec& c = impl_->Collider(inside[i]);
        results.push_back({origin, -unit, 0.0f, c.id, c.body ? c.body->id : BodyId::None, -1});
    }

    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    AllSweep cb(layerMask, length, results);
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int PhysicsWorld::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                             std::span<ColliderId> results, std::uint32_t layerMask) const {
    if (results.empty()) return 0;
    btBoxShape box(ToBt(glm::max(halfExtents, glm::vec3(0.0f))));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBt(Pose{center, orientation}));
    Overlap cb(&query, layerMask, results);
    impl_->world.contactTest(&query, cb);
    return cb.count;
}

int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::span<ColliderId> results,
                                std::uint32_t layerMask) const {
    if (results.empty()) return 0;
    btSphereShape sphere(std::max(radius, 0.0f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlap cb(&query, layerMask, results);
    impl_->world.contactTest(&query, cb);
    return cb.count;
}

}  // namespace engine
