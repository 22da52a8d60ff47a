#pragma once

// FingerManagerMono: the one object that reads the pointers every frame.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "input/FingerManagerState.h"

namespace kel {

// The one object that reads the pointers every frame, before any component of default order, so every
// system sees this frame's fingers. It reads the source installed in FingerInput; InitRuntime installs
// the engine's input (EngineFingerSource::Instance()) when none is.
class FingerManagerMono : public engine::Component {
public:
    static constexpr int kExecutionOrder = -999;
    static constexpr int InitialNumberOfTrackedFingers = FingerManagerState::InitialNumberOfTrackedFingers;

    // Creates "[Kelto] FingerManagerMono", kept across scene loads; once per run (later calls do nothing
    // while the manager lives).
    static void InitRuntime();
    // Runs InitRuntime once the next scene has loaded (the start-up call, before the first scene).
    static void InitRuntimeAfterNextSceneLoad();

    static FingerManagerMono* TryInstance() { return instance.Get(); }
    static Finger GetFingerState(const Finger& oldState, const glm::vec2& screenPos,
                                 const FingerManagerState::Events& events) {
        return FingerManagerState::GetFingerState(oldState, screenPos, events);
    }

    void Update() override;

    static inline engine::Ref<FingerManagerMono> instance;
    FingerManagerState& state;

    FingerManagerMono();
};

// Registers the input kit's component types with the engine.
void RegisterInputKitComponents();

}  // namespace kel
