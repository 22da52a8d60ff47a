/*
 * Turns scene-level physics queries into calls on the running subsystem's worlds and turns the ids
 * they return back into component pointers. A query starts with Ready, which syncs the transforms,
 * and comes back empty when no subsystem runs. Cast hits go through ToComponentHit, 3D overlap ids
 * through ToComponents, and the overlaps that return a vector through CollectAll, which repeats
 * the query with a larger buffer until all ids fit. The gravity accessors skip the sync, as they
 * read no poses.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Null when no subsystem runs, so callers test the result before they touch a world. The sync
// comes first, so the query sees transforms changed since the last one.
PhysicsSubsystem* Ready() {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    if (physics) physics->SyncTransforms();
    return physics;
}

// On false, out is left untouched. The body id can be None for a collider without a body and goes
// to FindRigidbody as it is.
bool ToComponentHit(PhysicsSubsystem& physics, const PhysicsHit& in, RaycastHit& out) {
    Collider* collider = physics.FindCollider(in.collider);
    if (!collider) return false;
    out.point = in.point;
    out.normal = in.normal;
    out.distance = in.distance;
    out.triangleIndex = in.triangleIndex;
    out.collider = collider;
    out.rigidbody = physics.FindRigidbody(in.body);
    out.transform = &collider->GetTransform();
    return true;
}

// Colliders straight from the world's ids; ids without a component (none in practice) are dropped.
int ToComponents(PhysicsSubsystem& physics, std::span<const ColliderId> ids, std::span<Collider*> results) {
    // Counts the slots written, which closes gaps: if the second of three ids has no component,
    // the third lands in slot 1 and the result is 2. The results span must have room for every id.
    int n = 0;
    for (ColliderId id : ids)
        if (Collider* c = physics.FindCollider(id)) results[n++] = c;
    return n;
}

// The query must return how many ids it wrote, at most the span's size. Needs a running subsystem,
// as the instance is dereferenced below; callers return early without one.
template <class Query>
std::vector<Collider*> CollectAll(Query&& query) {
    // Grows the buffer until the query no longer fills it.
    std::vector<ColliderId> ids(32);
    int n = 0;
    // A full buffer may have cut the list short, so the query runs again with double the room.
    // With 40 matches the first run returns 32, the second gets 64 slots and returns 40. Exactly
    // 32 matches also cost a second run.
    while ((n = query(std::span<ColliderId>(ids))) == static_cast<int>(ids.size()))
        ids.resize(ids.size() * 2);
    // Sized before the conversion because ToComponents writes by index; the resize below then
    // drops the unused tail.
    std::vector<Collider*> out(static_cast<std::size_t>(n));
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    out.resize(
        static_cast<std::size_t>(ToComponents(*physics, std::span<const ColliderId>(ids.data(), n), out)));
    return out;
}

}  // namespace

// The caller's hit is written only when the result is true.
bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    PhysicsSubsystem* physics = Ready();
    if (!physics) return false;
    const auto found = physics->World().Raycast(origin, direction, maxDistance, layerMask);
    return found && ToComponentHit(*physics, *found, hit);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

// Keeps the world's order, nearest first. With a subsystem running, a radius that is not above 0
// makes the world throw std::invalid_argument.
std::vector<RaycastHit> Physics::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> out;
    PhysicsSubsystem* physics = Ready();
    if (!physics) return out;
    const std::vector<PhysicsHit> hits =
        physics->World().SphereCastAll(origin, radius, direction, maxDistance, layerMask);
    out.reserve(hits.size());
    for (const PhysicsHit& h : hits) {
        RaycastHit r;
        if (ToComponentHit(*physics, h, r)) out.push_back(r);
    }
    return out;
}

int Physics::SphereCastNonAlloc(glm::vec3 origin, float radius, glm::vec3 direction,
                                std::span<RaycastHit> results, float maxDistance, std::uint32_t layerMask) {
    PhysicsSubsystem* physics = Ready();
    if (!physics) return 0;
    // Keeps its capacity between calls on a thread, so repeated casts seldom allocate. The world
    // clears it before filling it.
    thread_local std::vector<PhysicsHit> hits;
    physics->World().SphereCastAll(origin, radius, direction, maxDistance, layerMask, hits);
    int n = 0;
    for (const PhysicsHit& h : hits) {
        // The hits are sorted by distance, so the ones cut off here are the farthest.
        if (n >= static_cast<int>(results.size())) break;
        if (ToComponentHit(*physics, h, results[n])) ++n;
    }
    return n;
}

int Physics::OverlapBoxNonAlloc(glm::vec3 center, glm::vec3 halfExtents, std::span<Collider*> results,
                                glm::quat orientation, std::uint32_t layerMask) {
    PhysicsSubsystem* physics = Ready();
    if (!physics || results.empty()) return 0;
    std::array<ColliderId, 64> ids{};
    // One call reports at most 64 colliders: a results span of 10 gives a buffer of 10, a span of
    // 100 one of 64.
    std::span<ColliderId> buffer(ids.data(), std::min(ids.size(), results.size()));
    const int n = physics->World().OverlapBox(center, halfExtents, orientation, buffer, layerMask);
    return ToComponents(*physics, buffer.first(static_cast<std::size_t>(n)), results);
}

std::vector<Collider*> Physics::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                                           std::uint32_t layerMask) {
    PhysicsSubsystem* physics = Ready();
    if (!physics) return {};
    return CollectAll([&](std::span<ColliderId> ids) {
        return physics->World().OverlapBox(center, halfExtents, orientation, ids, layerMask);
    });
}

int Physics::OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask) {
    PhysicsSubsystem* physics = Ready();
    if (!physics || results.empty()) return 0;
    std::array<ColliderId, 64> ids{};
    std::span<ColliderId> buffer(ids.data(), std::min(ids.size(), results.size()));
    const int n = physics->World().OverlapSphere(center, radius, buffer, layerMask);
    return ToComponents(*physics, buffer.first(static_cast<std::size_t>(n)), results);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask) {
    PhysicsSubsystem* physics = Ready();
    if (!physics) return {};
    // May run several times with a growing span, so it must give the same answer each time.
    return CollectAll([&](std::span<ColliderId> ids) {
        return physics->World().OverlapSphere(center, radius, ids, layerMask);
    });
}

glm::vec3 Physics::GetGravity() {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    return physics ? physics->World().GetGravity() : glm::vec3(0, -9.81f, 0);
}

// Without a subsystem the value is dropped, not kept for a later one.
void Physics::SetGravity(glm::vec3 gravity) {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance()) physics->World().SetGravity(gravity);
}

void Physics::SyncTransforms() {
    Ready();
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point, std::uint32_t layerMask) {
    // A single slot limits the 2D world to one id, so the search returns 0 or 1.
    std::array<Collider2D*, 1> one{};
    return OverlapPointNonAlloc(point, one, layerMask) == 1 ? one[0] : nullptr;
}

int Physics2D::OverlapPointNonAlloc(glm::vec2 point, std::span<Collider2D*> results,
                                    std::uint32_t layerMask) {
    PhysicsSubsystem* physics = Ready();
    if (!physics || results.empty()) return 0;
    std::array<Collider2DId, 64> ids{};
    std::span<Collider2DId> buffer(ids.data(), std::min(ids.size(), results.size()));
    const int n = physics->World2D().OverlapPoint(point, buffer, layerMask);
    // Counted apart from i, so ids without a component leave no holes in results.
    int out = 0;
    for (int i = 0; i < n; ++i)
        if (Collider2D* c = physics->FindCollider2D(buffer[static_cast<std::size_t>(i)])) results[out++] = c;
    return out;
}

}  // namespace engine
