#pragma once

// GameObjectEntityPool: parked scene objects of one template, reused last parked first.

#include <memory>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class GameObject;
}

namespace kel {

class GameObjectEntity;

// Parked scene objects of one template, reused last parked first, so frequently spawned templates are not
// cloned and destroyed over and over.
class GameObjectEntityPool : public std::enable_shared_from_this<GameObjectEntityPool> {
public:
    static constexpr std::size_t kInitialCapacity = 32;

    explicit GameObjectEntityPool(const engine::GameObject& templateObject);

    // A parked instance, or a new clone of the template (newInstance tells which). The caller activates it.
    // Throws std::logic_error when the template is gone or its clone has no GameObjectEntity.
    GameObjectEntity& GetGameObject(bool& newInstance);
    // Deactivates the instance and parks it.
    void ReleaseView(GameObjectEntity& view);

    const engine::Ref<engine::GameObject>& Template() const { return template_; }
    std::size_t AvailableCount() const { return availableViews.size(); }

    std::vector<engine::Ref<GameObjectEntity>> availableViews;

private:
    engine::Ref<engine::GameObject> template_;
};

}  // namespace kel
