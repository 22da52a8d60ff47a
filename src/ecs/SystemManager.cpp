/*
 * Registers systems by type and gives each system its way to the world and its filters, both
 * reached through systemManager, which must be set first.
 */
#include "ecs/SystemManager.h"

#include <stdexcept>

#include "ecs/FilterExtensions.h"
#include "ecs/TypeName.h"

namespace kel {

void SystemManager::Add(std::unique_ptr<SystemBase> system, std::type_index type) {
    if (!system)
        throw std::invalid_argument("SystemManager::Add: no system given for " + DemangledName(type));
    if (onNewSystem.HasHandlers()) onNewSystem.Invoke(*system);
    // Checked ahead of emplace, which would keep the old entry and destroy the new system, leaving
    // Get to return a dangling reference.
    if (systems.contains(type))
        throw std::invalid_argument("SystemManager::Add: duplicate key " + DemangledName(type) +
                                    ", a system of that type exists");
    // Get has set this already; a system passed straight to Add gets it here.
    if (!system->systemManager) system->systemManager = this;
    systems.emplace(type, std::move(system));
}

World& SystemBase::world() const {
    return *systemManager->world;
}

Filter SystemBase::Q(int tag, std::source_location caller) const {
    return FilterExtensions::Q(world(), tag, caller);
}

}  // namespace kel
