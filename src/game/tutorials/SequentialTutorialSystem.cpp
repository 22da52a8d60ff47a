/*
 * Runs a list of tutorial steps one at a time. Awake creates a Context, hands it to the current
 * step through Initialize and then fires OnTutorialStart. Update calls the step's update callback
 * until done is set, then fires OnTutorialEnd and moves to the next step, or destroys the
 * sequence's entity when there is none.
 */
#include "game/tutorials/SequentialTutorialSystem.h"

#include "game/tutorials/TutorialBaseMono.h"
#include "game/tutorials/TutorialGameComponents.h"
#include "input/FingerInput.h"

namespace game {
namespace {

// Null past either end of the list and also for an empty reference, so Update treats a gap as the
// end of the sequence.
TutorialBaseMono* StepAt(const SequentialTutorialComp& seq, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= seq.tutorials.size()) return nullptr;
    return seq.tutorials[static_cast<std::size_t>(i)].Get();
}

}  // namespace

void SequentialTutorialSystem::Awake() {
    Q().For<SequentialTutorialComp>([&](SequentialTutorialComp& seq) {
        context = std::make_shared<Context>(world());
        if (TutorialBaseMono* step = StepAt(seq, seq.currentTutorialIndex)) step->Initialize(context);
        if (context->OnTutorialStart) context->OnTutorialStart();
    });
}

void SequentialTutorialSystem::Update() {
    Q().For<SequentialTutorialComp>([&](kel::Entity entity, SequentialTutorialComp& seq) {
        // Awake found no sequence (it was bound later): nothing runs.
        if (!context) return;
        if (context->disableInput) kel::FingerInput::ResetAll();
        if (context->OnTutorialUpdate) context->OnTutorialUpdate();
        if (!context->done) return;
        if (context->OnTutorialEnd) context->OnTutorialEnd();
        ++seq.currentTutorialIndex;
        if (TutorialBaseMono* step = StepAt(seq, seq.currentTutorialIndex)) {
            // A fresh context for each step: with the old one, done would still be true and the
            // new step would end on its first update.
            context = std::make_shared<Context>(world());
            step->Initialize(context);
            if (context->OnTutorialStart) context->OnTutorialStart();
        } else {
            entity.Destroy();
        }
    });
}

}  // namespace game
