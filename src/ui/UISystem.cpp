/*
 * Runs one UI frame over the entity world: Update reacts to clicks and steps the other UI systems,
 * and LateUpdate removes the event components. The event components are the shared state, so
 * LateUpdate has to come after Update has read them.
 */
#include "ui/UISystem.h"

#include "ecs/SystemManager.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "ui/BarUISystem.h"
#include "ui/CurrencyUISystem.h"
#include "ui/ImageSystem.h"
#include "ui/MiscSystem.h"
#include "ui/PageButtonSystem.h"
#include "ui/PopupUISystem.h"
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
    Get<PopupUISystem>().Update();
    Get<BarUISystem>().Update();
    Get<CurrencyUISystem>().Update();
    Get<SelectionGroupSystem>().Update();
    Get<PageButtonSystem>().Update();
    HandleUIStateChanges();
}

void UISystem::HandleUIStateChanges() {
    Get<PopupUISystem>().HandleUIStateChanges();
    Get<ImageSystem>().HandleUIStateChanges();
    Get<MiscSystem>().HandleStateChanges();
}

void UISystem::LateUpdate() {
    // These events last until removed here. A ClickedComp left in place would match the spawner
    // query again in the next Update and instantiate another clone from the same click.
    Q().Include<UIStateChangedComp>().RemoveComponentAll<UIStateChangedComp>();
    Q().Include<ClickedComp>().RemoveComponentAll<ClickedComp>();
    Q().Include<ToggleChangedComp>().RemoveComponentAll<ToggleChangedComp>();
}

}  // namespace kel
