#pragma once

// ButtonMono: a scene component that reads a click flag directly.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// A plain scene component for screens that read a click flag directly: `clicked` is true from a click of
// any of its buttons until the end of that frame.
class ButtonMono : public engine::Component {
public:
    static constexpr int kExecutionOrder = 1000;

    std::vector<engine::Ref<engine::ButtonComponent>> buttons;
    bool clicked = false;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnButtonDown() { clicked = true; }
    // Enables or disables every button component (their look stays as it is); disabling also clears the
    // flag.
    void SetInputActive(bool active);

private:
    std::vector<std::pair<engine::Ref<engine::ButtonComponent>, std::uint32_t>> hooks_;
};

// Whether the referenced mono exists and was clicked this frame.
inline bool Clicked(const engine::Ref<ButtonMono>& mono) {
    return mono && mono->clicked;
}

}  // namespace kel
