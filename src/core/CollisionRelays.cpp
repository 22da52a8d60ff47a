/*
 * Holds the wake-up check that keeps one relay of a kind on an object, the compiled instances of
 * that check and the registration by name. A physics report enters through a concrete relay's
 * listener override, passes to Relay and from there to the handlers in listener. Awake stays
 * outside that path and only decides whether a new component may remain.
 */
#include "core/CollisionRelays.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace kel {

// Self is the concrete class, so the cast matches the same kind only: a CollisionEnter and a
// CollisionStay can share one object.
template <class Self, class Arg>
void EventRelay<Self, Arg>::Awake() {
    engine::GameObject& go = this->GetGameObject();
    for (std::size_t i = 0; i < go.ComponentCount(); ++i) {
        auto* other = dynamic_cast<Self*>(&go.GetComponentAt(i));
        // The walk also meets this component itself. A relay already due for destruction doesn't
        // count, so its replacement can be added before it is gone.
        if (other && other != this && !other->IsDestroyRequested()) {
            engine::Log::Error("[{}] object '{}' already has one; the second is removed",
                               this->GetType().Name(), go.GetName());
            engine::Destroy(*this);
            return;
        }
    }
}

// The body of Awake is visible only in this file, so a new relay kind needs a line here or linking
// fails.
template class EventRelay<CollisionEnter, const engine::Collision&>;
template class EventRelay<CollisionStay, const engine::Collision&>;
template class EventRelay<CollisionExit, const engine::Collision&>;
template class EventRelay<TriggerEnterMono, engine::Collider&>;
template class EventRelay<TriggerStayMono, engine::Collider&>;
template class EventRelay<TriggerExitMono, engine::Collider&>;
template class EventRelay<CollisionEnter2D, const engine::Collision2D&>;
template class EventRelay<CollisionStay2D, const engine::Collision2D&>;
template class EventRelay<CollisionExit2D, const engine::Collision2D&>;
template class EventRelay<TriggerEnterMono2D, engine::Collider2D&>;
template class EventRelay<TriggerStayMono2D, engine::Collider2D&>;
template class EventRelay<TriggerExitMono2D, engine::Collider2D&>;

void RegisterCollisionRelays() {
    engine::RegisterComponent<CollisionEnter>("CollisionEnter");
    engine::RegisterComponent<CollisionStay>("CollisionStay");
    engine::RegisterComponent<CollisionExit>("CollisionExit");
    engine::RegisterComponent<TriggerEnterMono>("TriggerEnterMono");
    engine::RegisterComponent<TriggerStayMono>("TriggerStayMono");
    engine::RegisterComponent<TriggerExitMono>("TriggerExitMono");
    engine::RegisterComponent<CollisionEnter2D>("CollisionEnter2D");
    engine::RegisterComponent<CollisionStay2D>("CollisionStay2D");
    engine::RegisterComponent<CollisionExit2D>("CollisionExit2D");
    engine::RegisterComponent<TriggerEnterMono2D>("TriggerEnterMono2D");
    engine::RegisterComponent<TriggerStayMono2D>("TriggerStayMono2D");
    engine::RegisterComponent<TriggerExitMono2D>("TriggerExitMono2D");
}

}  // namespace kel
