/*
 * Steps nested sequences depth first and provides a timed wait built as such a sequence.
 */
#include "core/Routine.h"

#include "core/GameTime.h"

namespace kel {

bool Routine::Update() {
    if (StepSequence* nested = enumerator.Current(); nested != nullptr && MoveNext(*nested)) return false;
    done = !enumerator.MoveNext();
    return done;
}

bool Routine::MoveNext(StepSequence& e) {
    if (StepSequence* nested = e.Current(); nested != nullptr && MoveNext(*nested)) return true;
    return e.MoveNext();
}

StepSequence Routine::Wait(float seconds) {
    float t = 0.0f;
    while (t < seconds) {
        // Adding before the yield counts the starting frame: with frames of 0.25 s, Wait(0.5f)
        // yields twice and ends on the third step.
        t += GameTime::DeltaTime();
        co_yield nullptr;
    }
}

}  // namespace kel
