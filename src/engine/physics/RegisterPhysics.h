#pragma once

// RegisterPhysicsComponents: registers the physics components with the component registry.

namespace engine {

// Registers Rigidbody, the colliders and the 2D colliders with the component registry, with their field
// tables, so that scene files can name them. Idempotent; the physics subsystem calls it at start-up.
void RegisterPhysicsComponents();

}  // namespace engine
