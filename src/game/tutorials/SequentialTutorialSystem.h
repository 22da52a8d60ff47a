#pragma once

// Plays the steps of a SequentialTutorialComp one after the other through a shared Context.

#include <functional>
#include <memory>

#include "ecs/SystemBase.h"
#include "ecs/World.h"

namespace game {

class SequentialTutorialSystem : public kel::SystemBase {
public:
    // What a running step tells the sequence: its callbacks (each may be unset) and flags.
    struct Context {
        explicit Context(kel::World& world) : world(&world) {}
        kel::World* world;
        std::function<void()> OnTutorialStart;
        std::function<void()> OnTutorialUpdate;
        std::function<void()> OnTutorialEnd;
        bool disableInput = false;
        bool done = false;
    };

    void Awake();
    void Update();

    // The running step's context; one sequence per world.
    std::shared_ptr<Context> context;
};

}  // namespace game
