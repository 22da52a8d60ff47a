/*
 * Filters haptic requests before they reach Device, which counts them and logs them in development
 * mode. PlayHaptic is gated by HapticOn, while PlayRepeatingHaptic follows the vibration setting
 * and a timer.
 */
#include "game/dogs/Vibration.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "game/screens/SettingsSystem.h"

namespace game {
namespace {

const char* Name(HapticType type) {
    switch (type) {
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
    }
    return "?";
}

void Device(HapticType type) {
    ++Vibration::requested;
    if (engine::Application::IsDevelopmentMode()) engine::Log::Info("[Vibration] haptic {}", Name(type));
}

// One timer serves all callers of PlayRepeatingHaptic, so their delta times add up in it. It
// stands still while the setting is off.
kel::Timer& RepeatTimer() {
    static kel::Timer timer{0.1f};
    return timer;
}

}  // namespace

void Vibration::PlayHaptic(HapticType type) {
    if (HapticOn()) Device(type);
}

void Vibration::PlayRepeatingHaptic(HapticType type, float deltaTime) {
    if (!SettingsSystem::VibrationOn().V()) return;
    if (RepeatTimer().UpdateLooped(deltaTime)) Device(type);
}

}  // namespace game
