#pragma once

namespace kel {

// Names an entity inside its world: the slot and the slot's generation when the entity was created.
struct EntityId {
    int idx = 0;
    int generationId = 0;

    friend bool operator==(const EntityId&, const EntityId&) = default;
};

}  // namespace kel
