#pragma once

#include <cstdint>
#include <utility>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/physics/Collision.h"

namespace kel {

// Turns the contact reports of an object into a plain event that code without a component of its own on
// the object can subscribe to. At most one relay of each kind sits on an object; a second one removes
// itself.
template <class Self>
class CollisionRelay : public engine::Component, public engine::CollisionListener {
public:
    // Handlers get the collision record (the other party); they run in subscription order.
    engine::Event<const engine::Collision&> listener;

    std::uint64_t Subscribe(engine::Event<const engine::Collision&>::Handler handler) {
        return listener.Add(std::move(handler));
    }
    void Unsubscribe(std::uint64_t id) { listener.Remove(id); }

    void Awake() override;

protected:
    void Relay(const engine::Collision& collision) { listener.Invoke(collision); }
};

// A contact with another collider begins.
class CollisionEnter final : public CollisionRelay<CollisionEnter> {
public:
    void OnCollisionEnter(const engine::Collision& collision) override { Relay(collision); }
};

// Every physics step while the contact lasts.
class CollisionStay final : public CollisionRelay<CollisionStay> {
public:
    void OnCollisionStay(const engine::Collision& collision) override { Relay(collision); }
};

// The contact ends (the record has no contact points).
class CollisionExit final : public CollisionRelay<CollisionExit> {
public:
    void OnCollisionExit(const engine::Collision& collision) override { Relay(collision); }
};

// Registers the relays with the component registry. Idempotent.
void RegisterCollisionRelays();

extern template class CollisionRelay<CollisionEnter>;
extern template class CollisionRelay<CollisionStay>;
extern template class CollisionRelay<CollisionExit>;

}  // namespace kel
