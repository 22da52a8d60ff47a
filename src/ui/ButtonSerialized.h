#pragma once

// The edited button and toggle button, and the hooks they put on the toolkit buttons.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ecs/Entity.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/SerializedComponent.h"
#include "ui/UIComps.h"

namespace kel {

// Hooks of one conversion on the toolkit buttons. A pooled object converts again at every reuse; the
// previous life's hooks are taken off first so they do not pile up.
class ButtonHooks {
public:
    void Hook(const std::vector<engine::Ref<engine::ButtonComponent>>& buttons,
              const std::function<void()>& listener);
    void UnhookAll();

private:
    std::vector<std::pair<engine::Ref<engine::ButtonComponent>, std::uint32_t>> hooks_;
};

// The button's entity and its additional receivers get a ClickedComp on every click of its buttons.
class ButtonSerialized : public SerializedComponent<ButtonComp> {
public:
    std::vector<engine::Ref<GameObjectEntity>> additionalEventReceivers;

    ButtonComp GetComponent() override;
    // "No button assigned" when there is no button; empty when valid.
    std::string CH_Validate() const;

    // The click rule; receivers[0] is the button's own entity. The callbacks hold entities, never
    // references into storage, and the world's serial so a click after the level is gone does nothing.
    static void OnClick(std::span<const Entity> receivers, std::uint64_t worldSerial);

private:
    ButtonHooks hooks_;
};

// Every click of its buttons flips isOn and adds ToggleChangedComp.
class ToggleButtonSerialized : public SerializedComponent<ToggleButtonComp> {
public:
    ToggleButtonComp GetComponent() override;

    static void OnClick(Entity toggle, std::uint64_t worldSerial);

private:
    ButtonHooks hooks_;
};

}  // namespace kel
