#pragma once

#include <source_location>

#include "ecs/Filter.h"
#include "ecs/World.h"

namespace kel {

class SystemManager;

// Base of every system. The manager sets systemManager right after construction, so a system does not
// use it in its constructor.
class SystemBase {
public:
    SystemManager* systemManager = nullptr;

    SystemBase() = default;
    virtual ~SystemBase() = default;
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;

    World& world() const;
    Filter Q(int tag = 0, std::source_location caller = std::source_location::current()) const;
    template <class T>
    T& Get() const;
    template <class T>
    T* GetInjection() const {
        return world().GetInjection<T>();
    }
};

}  // namespace kel

// Get<T> calls into the manager, so it is defined beside SystemManager; included here so that every user of
// SystemBase has the definition.
#include "ecs/SystemManager.h"
