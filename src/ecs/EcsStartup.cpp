/*
 * Resets the state that all worlds share, through the classes that hold it.
 */
#include "ecs/EcsStartup.h"

#include "ecs/ComponentIdManager.h"
#include "ecs/FilterExtensions.h"
#include "ecs/Tag.h"

namespace kel {

void EcsStartupReset() {
    ComponentIdManager::Reset();
    Tag::Reset();
    FilterExtensions::Init();
}

}  // namespace kel
