#include "ui/UISystem.h"

#include "ecs/SystemManager.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "ui/ImageSystem.h"
#include "ui/MiscSystem.h"
#include "ui/SelectionGroupSystem.h"
#include "ui/UIComps.h"

namespace kel {

void UISystem::Update() {
    World& w = world();
    Q().For<ClickedComp, SpawnerButtonComp>([&w](ClickedComp&, SpawnerButtonComp& spawner) {
        // Binding inside the iteration is immediate; the clone is not visited by it.
        if (const engine::GameObject* prefab = spawner.prefab.Get())
            GameObjectEntityCreation::Instantiate(w, *prefab);
    });
    Get<SelectionGroupSystem>().Update();
    HandleUIStateChanges();
}

void UISystem::HandleUIStateChanges() {
    Get<ImageSystem>().HandleUIStateChanges();
    Get<MiscSystem>().HandleStateChanges();
}

void UISystem::LateUpdate() {
    Q().Include<UIStateChangedComp>().RemoveComponentAll<UIStateChangedComp>();
    Q().Include<ClickedComp>().RemoveComponentAll<ClickedComp>();
    Q().Include<ToggleChangedComp>().RemoveComponentAll<ToggleChangedComp>();
}

}  // namespace kel
