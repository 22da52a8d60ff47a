#pragma once

// Relays: components that turn the physics engine's per-object contact and trigger reports (3D and 2D) into
// plain events that code without a component of its own on the object can subscribe to.

#include <cstdint>
#include <utility>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Collision2D.h"

namespace engine {
class Collider;
class Collider2D;
}  // namespace engine

namespace kel {

// One event `listener` whose handlers get the other party of each report, in subscription order. At most one
// relay of each kind sits on an object; a second one removes itself.
template <class Self, class Arg>
class EventRelay : public engine::Component {
public:
    engine::Event<Arg> listener;

    std::uint64_t Subscribe(typename engine::Event<Arg>::Handler handler) {
        return listener.Add(std::move(handler));
    }
    void Unsubscribe(std::uint64_t id) { listener.Remove(id); }

    void Awake() override;

protected:
    void Relay(Arg other) { listener.Invoke(other); }
};

template <class Self>
class CollisionRelay : public EventRelay<Self, const engine::Collision&>, public engine::CollisionListener {};
template <class Self>
class TriggerRelay : public EventRelay<Self, engine::Collider&>, public engine::TriggerListener {};
template <class Self>
class CollisionRelay2D : public EventRelay<Self, const engine::Collision2D&>,
                         public engine::CollisionListener2D {};
template <class Self>
class TriggerRelay2D : public EventRelay<Self, engine::Collider2D&>, public engine::TriggerListener2D {};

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

// Another collider enters this object's trigger (or this object's collider enters a trigger).
class TriggerEnterMono final : public TriggerRelay<TriggerEnterMono> {
public:
    void OnTriggerEnter(engine::Collider& other) override { Relay(other); }
};
// Every physics step while the other collider stays inside.
class TriggerStayMono final : public TriggerRelay<TriggerStayMono> {
public:
    void OnTriggerStay(engine::Collider& other) override { Relay(other); }
};
// The other collider leaves.
class TriggerExitMono final : public TriggerRelay<TriggerExitMono> {
public:
    void OnTriggerExit(engine::Collider& other) override { Relay(other); }
};

// The same six for 2D physics.
class CollisionEnter2D final : public CollisionRelay2D<CollisionEnter2D> {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override { Relay(collision); }
};
class CollisionStay2D final : public CollisionRelay2D<CollisionStay2D> {
public:
    void OnCollisionStay2D(const engine::Collision2D& collision) override { Relay(collision); }
};
class CollisionExit2D final : public CollisionRelay2D<CollisionExit2D> {
public:
    void OnCollisionExit2D(const engine::Collision2D& collision) override { Relay(collision); }
};
class TriggerEnterMono2D final : public TriggerRelay2D<TriggerEnterMono2D> {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override { Relay(other); }
};
class TriggerStayMono2D final : public TriggerRelay2D<TriggerStayMono2D> {
public:
    void OnTriggerStay2D(engine::Collider2D& other) override { Relay(other); }
};
class TriggerExitMono2D final : public TriggerRelay2D<TriggerExitMono2D> {
public:
    void OnTriggerExit2D(engine::Collider2D& other) override { Relay(other); }
};

// Registers the twelve relays with the component registry. Idempotent.
void RegisterCollisionRelays();

extern template class EventRelay<CollisionEnter, const engine::Collision&>;
extern template class EventRelay<CollisionStay, const engine::Collision&>;
extern template class EventRelay<CollisionExit, const engine::Collision&>;
extern template class EventRelay<TriggerEnterMono, engine::Collider&>;
extern template class EventRelay<TriggerStayMono, engine::Collider&>;
extern template class EventRelay<TriggerExitMono, engine::Collider&>;
extern template class EventRelay<CollisionEnter2D, const engine::Collision2D&>;
extern template class EventRelay<CollisionStay2D, const engine::Collision2D&>;
extern template class EventRelay<CollisionExit2D, const engine::Collision2D&>;
extern template class EventRelay<TriggerEnterMono2D, engine::Collider2D&>;
extern template class EventRelay<TriggerStayMono2D, engine::Collider2D&>;
extern template class EventRelay<TriggerExitMono2D, engine::Collider2D&>;

}  // namespace kel
