/*
 * Draws a live text box for one entity in development mode. Start registers a GUI callback that
 * calls Describe at each draw, so the list follows changes to the entity's components, while
 * Update keeps trying to take the entity from the object's marker until it has one with a world.
 */
#include "ui/DebugEntityMono.h"

#include <algorithm>

#include "core/IMGUIScaler.h"
#include "ecs/Archetype.h"
#include "ecs/World.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/gui/Gui.h"

namespace kel {

std::string DebugEntityMono::Describe(const Entity& entity) {
    if (entity.world == nullptr) return entity.ToString();
    if (!entity.IsAlive()) return entity.ToString() + " (not alive)";
    std::string text = entity.ToString();
    const EntityData& slot = entity.world->entityDataList[entity.id.idx];
    if (slot.archetype == nullptr) return text;
    std::string names = slot.archetype->ToString();
    std::replace(names.begin(), names.end(), ',', '\n');
    return text + "\n" + names;
}

void DebugEntityMono::Start() {
    if (!engine::Application::IsDevelopmentMode() || hooked_) return;
    hooked_ = true;
    engine::Ref<DebugEntityMono> self(*this);
    IMGUIScaler::Create("DebugEntity " + GetGameObject().GetName(), 540, 960, [self](int, int) {
        // The callback holds a Ref instead of this, so it can notice that the component is gone
        // and answer true instead of drawing.
        DebugEntityMono* mono = self.Get();
        if (mono == nullptr) return true;
        const std::string text = mono->GetGameObject().GetName() + ": " + Describe(mono->entity);
        const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
        // The bottom edge stays at 752 and the box grows upwards: 3 lines give y = 686 and height
        // 66.
        const engine::GuiRect box{8.0f, 740.0f - 18.0f * lines, 300.0f, 12.0f + 18.0f * lines};
        engine::Gui::Box(box);
        engine::Gui::Label({box.x + 8.0f, box.y + 6.0f, box.width - 16.0f, box.height - 12.0f}, text);
        return false;
    });
}

void DebugEntityMono::Update() {
    if (!entity.IsNull() && entity.world != nullptr) return;
    if (const auto* goe = GetGameObject().GetComponent<GameObjectEntity>(); goe && goe->entity.world)
        entity = goe->entity;
}

}  // namespace kel
