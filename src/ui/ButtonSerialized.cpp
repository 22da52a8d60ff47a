/*
 * Ties toolkit clicks to entities. Converting a button or toggle looks up its own entity, notes
 * the serial of that entity's world and hooks a listener holding both; a later click checks them
 * and then adds marker components. Converting again replaces the earlier listeners.
 */
#include "ui/ButtonSerialized.h"

#include <memory>

#include "ecs/World.h"
#include "ecs_bridge/WorldLifetime.h"
#include "engine/GameObject.h"

namespace kel {

namespace {
Entity OwnEntity(const engine::Component& c) {
    const auto* goe = c.GetGameObject().GetComponent<GameObjectEntity>();
    return goe ? goe->entity : Entity{};
}
std::uint64_t SerialOf(const Entity& e) {
    // An entity with no world gets serial 0, as there is nothing to track.
    return e.world ? WorldLifetime::Track(*e.world) : 0;
}
}  // namespace

void ButtonHooks::Hook(const std::vector<engine::Ref<engine::ButtonComponent>>& buttons,
                       const std::function<void()>& listener) {
    UnhookAll();
    for (const auto& ref : buttons)
        if (engine::ButtonComponent* button = ref.Get())
            hooks_.emplace_back(ref, button->onClick.AddListener(listener));
}

void ButtonHooks::UnhookAll() {
    for (auto& [ref, token] : hooks_)
        if (engine::ButtonComponent* button = ref.Get()) button->onClick.RemoveListener(token);
    hooks_.clear();
}

ButtonComp ButtonSerialized::GetComponent() {
    auto receivers = std::make_shared<std::vector<Entity>>();
    receivers->reserve(1 + additionalEventReceivers.size());
    // Stays at index 0, where OnClick looks for the button itself.
    receivers->push_back(OwnEntity(*this));
    for (const auto& marker : additionalEventReceivers)
        receivers->push_back(marker ? marker->entity : Entity{});
    const std::uint64_t serial = SerialOf(receivers->front());
    hooks_.Hook(component.buttons, [receivers, serial] { OnClick(*receivers, serial); });
    return component;
}

std::string ButtonSerialized::CH_Validate() const {
    if (component.buttons.empty()) return "No button assigned";
    return {};
}

void ButtonSerialized::OnClick(std::span<const Entity> receivers, std::uint64_t worldSerial) {
    if (receivers.empty()) return;
    const Entity button = receivers.front();
    // The serial is checked first, so an entity of a world that is gone is not asked for its
    // components.
    if (!WorldLifetime::IsAlive(button, worldSerial) || !button.HasComponent<ButtonComp>()) return;
    // The serial covers only the button's world, so a receiver's world is compared before the
    // receiver is asked whether it is alive.
    for (const Entity& receiver : receivers)
        if (receiver.world == button.world && receiver.IsAlive()) receiver.AddComponent(ClickedComp{button});
}

ToggleButtonComp ToggleButtonSerialized::GetComponent() {
    const Entity toggle = OwnEntity(*this);
    const std::uint64_t serial = SerialOf(toggle);
    hooks_.Hook(component.buttons, [toggle, serial] { OnClick(toggle, serial); });
    return component;
}

void ToggleButtonSerialized::OnClick(Entity toggle, std::uint64_t worldSerial) {
    if (!WorldLifetime::IsAlive(toggle, worldSerial) || !toggle.HasComponent<ToggleButtonComp>()) return;
    ToggleButtonComp& comp = toggle.GetComponent<ToggleButtonComp>();
    // Flipped before the marker is added, so whoever finds the marker reads the new value.
    comp.isOn = !comp.isOn;
    toggle.AddComponent(ToggleChangedComp{});
}

}  // namespace kel
