/*
 * Answers camera queries from the hit look-ups with the engine's main camera. The camera is looked
 * up anew at every call, so one install stays valid when the camera changes; without a camera the
 * hook returns null.
 */
#include "MainCameraRays.h"

#include "engine/render/CameraComponent.h"
#include "input/CameraRay.h"
#include "input/Finger.h"

namespace pawpath {

namespace {

class MainCameraRays final : public kel::ICameraRays {
public:
    kel::Ray ScreenPointToRay(const glm::vec2& screenPos) const override {
        engine::CameraComponent* cam = engine::CameraComponent::GetMain();
        if (!cam) return {};
        return cam->ScreenPointToRay(screenPos);
    }
};

const kel::ICameraRays* MainCamera() {
    static const MainCameraRays rays;
    return engine::CameraComponent::GetMain() ? &rays : nullptr;
}

}  // namespace

void InstallMainCameraRays() {
    kel::Finger::SetMainCamera(&MainCamera);
}

}  // namespace pawpath
