#pragma once

// EngineFingerSource: the platform's pointers as finger facts.

#include "input/FingerSource.h"

namespace engine {
class Input;
}

namespace kel {

// The platform's pointers as finger facts: engine::Input for touches, mouse, density and the mobile flag,
// and the running widget subsystem's event system, when there is one, for pointers over widgets.
class EngineFingerSource : public IFingerSource {
public:
    explicit EngineFingerSource(const engine::Input& input) : input_(&input) {}

    // The source over engine::Input::Instance() that FingerManagerMono installs when none is installed.
    static EngineFingerSource& Instance();

    bool IsMobilePlatform() const override;
    float ScreenDpi() const override;
    bool MouseButtonDownThisFrame() const override;
    bool MouseButtonUpThisFrame() const override;
    glm::vec2 MousePosition() const override;
    int TouchCount() const override;
    TouchSample GetTouch(int index) const override;
    bool HasEventSystem() const override;
    bool IsPointerOverWidget(int pointerId) const override;

private:
    const engine::Input* input_;
};

}  // namespace kel
