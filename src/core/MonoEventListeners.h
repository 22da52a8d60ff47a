#pragma once

// MonoEventListeners: subscribes a handler to an object's collision-enter relay.

#include <cstdint>

#include "core/CollisionRelays.h"

namespace engine {
class GameObject;
}

namespace kel {

struct MonoEventListeners {
    // Subscribes onCollisionEnter to the object's CollisionEnter relay, adding the relay when the object has
    // none. Subscribing the same handler twice subscribes it twice. Returns the subscription for
    // CollisionEnter::Unsubscribe.
    static std::uint64_t KelOnCollisionEnter(
        engine::GameObject& gameObject, engine::Event<const engine::Collision&>::Handler onCollisionEnter);
};

}  // namespace kel
