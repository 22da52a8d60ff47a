/*
 * Turns Bullet's contact manifolds into begin, stay and end events for collider pairs and hands
 * them to the handlers. CollectContacts sorts the step's contact points by pair, compares the
 * pairs with those of the previous call, and fills pending and eventPoints. DeliverContacts then
 * reads both, so it belongs after a collect and before the next one. It does not empty pending, so
 * a second call would deliver the same events again.
 */
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Sorts by a, then by b: ids 3 and 7 give 0x0000000300000007. The order of the arguments matters,
// so callers pass the smaller id first to get one key per pair.
std::uint64_t PairKey(ColliderId a, ColliderId b) {
    return (std::uint64_t(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

}  // namespace

// Gathers this step's touching collider pairs from Bullet's manifolds, sorted by pair.
void PhysicsWorld::Impl::CollectContacts() {
    touches.clear();
    // std::sort is not stable; the running number keeps a pair's points in the order they were
    // found.
    std::uint32_t seq = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            // Bullet keeps points whose surfaces are still apart; a positive distance is a gap, a
            // negative one penetration.
            if (pt.getDistance() > kContactOffset) continue;
            // The point's index goes along because one body can hold several colliders as children
            // of a compound.
            ColliderRec* c0 = Resolve(o0, pt.m_index0);
            ColliderRec* c1 = Resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // m_normalWorldOnB points from object 1 towards object 0.
            glm::vec3 normalFor0 = ToGlm(pt.m_normalWorldOnB);
            const glm::vec3 mid = 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
            TouchPoint t;
            t.seq = seq++;
            // Makes a the smaller id, with the normal pointing towards a. If object 0 is collider
            // 9 and object 1 is collider 4, a becomes 4 and the normal, which pointed towards 9,
            // is reversed.
            if (c0->id < c1->id) {
                t.a = c0;
                t.b = c1;
            } else {
                t.a = c1;
                t.b = c0;
                normalFor0 = -normalFor0;
            }
            t.key = PairKey(t.a->id, t.b->id);
            t.pointForA = ContactPoint{mid, normalFor0, float(pt.getDistance())};
            touches.push_back(t);
        }
    }
    std::sort(touches.begin(), touches.end(), [](const TouchPoint& x, const TouchPoint& y) {
        return x.key != y.key ? x.key < y.key : x.seq < y.seq;
    });

    currentPairs.clear();
    pending.clear();
    eventPoints.clear();
    // Both lists ascend by key, so one pass compares them. With previous pairs P, R and current
    // pairs Q, R, in key order, P ends, Q begins and R stays.
    std::size_t prev = 0;
    for (std::size_t i = 0; i < touches.size();) {
        std::size_t end = i;
        while (end < touches.size() && touches[end].key == touches[i].key) ++end;
        const TouchPoint& first = touches[i];
        const bool trigger = first.a->isTrigger || first.b->isTrigger;
        currentPairs.push_back({first.key, first.a->id, first.b->id, trigger});
        // Keys only grow from here, so a smaller previous key cannot turn up later: that pair has
        // parted.
        while (prev < previousPairs.size() && previousPairs[prev].key < first.key) {
            const PairState& gone = previousPairs[prev++];
            // Each change is queued twice, once from either collider's side. End events carry no
            // points.
            pending.push_back({ContactPhase::End, gone.a, gone.b, 0, 0, gone.trigger});
            pending.push_back({ContactPhase::End, gone.b, gone.a, 0, 0, gone.trigger});
        }
        const bool known = prev < previousPairs.size() && previousPairs[prev].key == first.key;
        if (known) ++prev;
        // Stay events are built only if a stay handler is set now; one set after this call gets
        // its first at a later collect.
        if (!known || onStay) {
            // Offsets, not pointers, since eventPoints may reallocate while it grows.
            const auto offsetA = static_cast<std::uint32_t>(eventPoints.size());
            for (std::size_t k = i; k < end; ++k) eventPoints.push_back(touches[k].pointForA);
            const auto offsetB = static_cast<std::uint32_t>(eventPoints.size());
            for (std::size_t k = i; k < end; ++k) {
                ContactPoint flipped = touches[k].pointForA;
                flipped.normal = -flipped.normal;
                eventPoints.push_back(flipped);
            }
            const auto count = static_cast<std::uint32_t>(end - i);
            const ContactPhase phase = known ? ContactPhase::Stay : ContactPhase::Begin;
            pending.push_back({phase, first.a->id, first.b->id, offsetA, count, trigger});
            pending.push_back({phase, first.b->id, first.a->id, offsetB, count, trigger});
        }
        i = end;
    }
    // Previous pairs beyond the last current key have ended too.
    for (; prev < previousPairs.size(); ++prev) {
        const PairState& gone = previousPairs[prev];
        pending.push_back({ContactPhase::End, gone.a, gone.b, 0, 0, gone.trigger});
        pending.push_back({ContactPhase::End, gone.b, gone.a, 0, 0, gone.trigger});
    }
    // The sorted list becomes the next call's reference, and the old buffer is reused.
    previousPairs.swap(currentPairs);
}

void PhysicsWorld::Impl::DeliverContacts() {
    if (pending.empty()) return;
    // Copies, so that a handler may replace the handlers while it runs.
    const ContactHandler begin = onBegin;
    const ContactHandler stay = onStay;
    const ContactHandler end = onEnd;
    for (const PendingEvent& e : pending) {
        const ContactHandler& handler = e.phase == ContactPhase::Begin  ? begin
                                        : e.phase == ContactPhase::Stay ? stay
                                                                        : end;
        if (!handler) continue;
        // Looked up by id at delivery, as a record pointer kept since the collect could dangle by
        // now.
        const ColliderRec* self = Find(e.self);
        const ColliderRec* other = Find(e.other);
        if (!self || !other) continue;  // destroyed by an earlier handler
        ContactEvent event;
        event.self = e.self;
        event.other = e.other;
        event.selfBody = self->body ? self->body->id : BodyId::None;
        event.otherBody = other->body ? other->body->id : BodyId::None;
        event.trigger = e.trigger;
        // Views eventPoints, which the next collect clears; a handler that needs the points for
        // longer must copy them.
        event.points = std::span<const ContactPoint>(eventPoints.data() + e.offset, e.count);
        handler(event);
    }
}

}  // namespace engine
