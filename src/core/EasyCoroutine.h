#pragma once

// EasyCoroutine: a scene component that hosts routines for code that has no object of its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Routine.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace kel {

// Hosts routines on a scene object for code that has none of its own. As with the engine's scheduler, a
// routine takes its first step at once, inside the call that starts it, then one step per frame in the host's
// Update from the next frame on; it dies with its host.
class EasyCoroutine : public engine::Component {
public:
    // A new object named "EasyCoroutine" running routine; it survives scene loads when dontDestroyOnLoad.
    // Each call makes its own host, and the host stays when the routine ends.
    static engine::Ref<EasyCoroutine> Run(StepSequence routine, bool dontDestroyOnLoad);

    void StartRoutine(StepSequence routine);
    // Safe from inside a step: the routines go once the step's caller is done.
    void StopAllRoutines();
    int RunningCount() const;

    void Update() override;

private:
    struct Running {
        Routine routine;
        std::int64_t startFrame = 0;
        bool stopped = false;
    };

    // Held by pointer: a step may start routines on this host while Update walks the list.
    std::vector<std::unique_ptr<Running>> routines_;
    void Step(Running& running);

    int busy_ = 0;  // steps running on this host: the list is only pruned when none is
};

// Registers the core kit's component types with the engine (the GUI ones included).
void RegisterCoreKitComponents();

}  // namespace kel
