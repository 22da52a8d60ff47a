#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "ecs/Event.h"
#include "ecs/SystemBase.h"
#include "ecs/World.h"

namespace kel {

// Creates each system on its first request by type and keeps one instance per type.
class SystemManager {
public:
    std::unordered_map<std::type_index, std::unique_ptr<SystemBase>> systems;
    World* world;
    Event<SystemBase&> onNewSystem;

    explicit SystemManager(World& world) : world(&world) {}
    SystemManager(const SystemManager&) = delete;
    SystemManager& operator=(const SystemManager&) = delete;

    template <class T>
    T& Get() {
        static_assert(std::is_base_of_v<SystemBase, T>, "systems derive from SystemBase");
        if (auto it = systems.find(std::type_index(typeid(T))); it != systems.end())
            return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>();
        system->systemManager = this;
        T& result = *system;
        Add(std::move(system), std::type_index(typeid(T)));
        return result;
    }

    // Announces the system to onNewSystem, then registers it; a type already registered is an error.
    void Add(std::unique_ptr<SystemBase> system, std::type_index type);
};

template <class T>
T& SystemBase::Get() const {
    return systemManager->Get<T>();
}

}  // namespace kel
