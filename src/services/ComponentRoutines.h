#pragma once

// ComponentRoutines: routines a component runs as its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Routine.h"
#include "core/StepSequence.h"

namespace kel {

// Routines a component runs as its own: a started routine takes its first step at once, inside Start, and
// then one step per frame from the owner's Update (not again in the frame it was started). Stopping is safe
// from inside a step, the running routine's own included; the routines die with their owner.
class ComponentRoutines {
public:
    using Handle = std::uint32_t;  // 0 names no routine
    static constexpr Handle kNone = 0;

    // ownerName goes into the log line of a routine that throws.
    explicit ComponentRoutines(std::string ownerName) : ownerName_(std::move(ownerName)) {}
    ComponentRoutines(const ComponentRoutines&) = delete;
    ComponentRoutines& operator=(const ComponentRoutines&) = delete;

    // The routine's handle, or kNone when it ended (or was stopped) in its first step.
    Handle Start(StepSequence routine);
    void Stop(Handle handle);
    void StopAll();
    bool IsRunning(Handle handle) const;
    int RunningCount() const;
    // The routine whose step is running now, or kNone.
    Handle Current() const { return current_; }

    // One step of every routine started before this frame.
    void Update();

private:
    struct Running {
        Handle handle = kNone;
        Routine routine;
        std::int64_t startFrame = 0;
        bool stopped = false;
    };
    void StepOne(Running& running);
    void Compact();

    std::string ownerName_;
    // Held by pointer: a step may start routines while Update walks the list.
    std::vector<std::unique_ptr<Running>> routines_;
    Handle lastHandle_ = kNone;
    Handle current_ = kNone;
    int depth_ = 0;  // steps running now; finished routines are removed only outside them
};

}  // namespace kel
