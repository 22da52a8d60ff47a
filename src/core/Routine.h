#pragma once

// Routine: drives a step sequence one frame at a time, with timed waits.

#include "core/StepSequence.h"

namespace kel {

// Drives a step sequence one frame at a time. Nested sequences run innermost first; when the innermost
// one ends, the sequence above it takes its next step in the same Update().
class Routine {
public:
    Routine() = default;
    explicit Routine(StepSequence e) : enumerator(std::move(e)) {}

    // One frame; answers true once the sequence has ended.
    bool Update();

    // Steps the innermost running nested sequence of e, or e itself when none of them takes a step.
    static bool MoveNext(StepSequence& e);

    // Lasts `seconds` of game time (GameTime). The step of the frame in which it starts counts; it ends
    // one frame after the step that reached the total. Ends at once when seconds <= 0.
    static StepSequence Wait(float seconds);

    bool done = false;

private:
    StepSequence enumerator;
};

}  // namespace kel
