#pragma once

// DebugEntityMono: a developer's window onto an entity's components.

#include <string>

#include "ecs/Entity.h"
#include "engine/Component.h"

namespace kel {

// A developer's window onto an entity: in development mode it lists the entity's components in a small box
// of the immediate GUI. Nothing else reads it. An empty entity is taken from the object's own marker once
// it is bound.
class DebugEntityMono : public engine::Component {
public:
    Entity entity;

    void Start() override;
    void Update() override;

    // The entity's text form: "Entity idx,generation" and its components' names, one per line; "Entity.Null"
    // or "(not alive)" when there is nothing to list.
    static std::string Describe(const Entity& entity);

private:
    bool hooked_ = false;
};

}  // namespace kel
