#pragma once

// The destruction rules as components: by lifetime, by leaving the view, together with a partner.

#include <glm/vec3.hpp>

#include "ecs/Entity.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/SerializedComponent.h"
#include "engine/Ref.h"

namespace kel {

// Seconds left before the entity is destroyed.
struct DestroyLaterComp {
    float lifeTime = 0.0f;
};

// Full size of the box, centred on the transform, tested against the main camera's view.
struct DestroyOutOfScreenComp {
    glm::vec3 boundSize{0.0f};
};

// The partner: this entity is destroyed once the partner is dead.
struct DestroyTogetherComp {
    Entity entity;
};

class DestroyLaterSerialized : public SerializedComponent<DestroyLaterComp> {};
class DestroyOutOfScreenCompSerialized : public SerializedComponent<DestroyOutOfScreenComp> {};

class DestroyTogetherSerialized : public SerializedComponent<DestroyTogetherComp> {
public:
    // The partner's marker, normally bound in the same batch.
    engine::Ref<GameObjectEntity> entity;

    DestroyTogetherComp GetComponent() override {
        component.entity = entity ? entity->entity : Entity{};
        return component;
    }
};

}  // namespace kel
