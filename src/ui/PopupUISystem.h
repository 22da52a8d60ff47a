#pragma once

// PopupUISystem: keeps the top popup active and closes popups.

#include <string>
#include <vector>

#include "core/Routine.h"
#include "ecs/Entity.h"
#include "ecs/SystemBase.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatorComponent.h"

namespace kel {

// Keeps only the top popup active and closes popups whose close button was clicked, after their hide
// animation when they have one. Runs inside UISystem: Update is its second step, HandleUIStateChanges its
// first state handler.
class PopupUISystem : public SystemBase {
public:
    // One per popup playing its hide animation before it goes.
    std::vector<Routine> popupAnimateAndDestroyRoutines;

    void Update();
    void HandleUIStateChanges();

    // The close routine: plays state on layer 0 from its start, then destroys the popup's entity in the first
    // step in which the state has played to its end or another state has taken over (or the animator is
    // gone).
    static StepSequence AnimateAndDestroy(Entity popupEntity, engine::Ref<engine::AnimatorComponent> animator,
                                          std::string state);
};

}  // namespace kel
