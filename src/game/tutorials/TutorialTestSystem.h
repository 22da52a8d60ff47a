#pragma once

// The first level's tutorial: the hand and highlight on the dog tagged "dog_2", the texts in order, two
// taps on that dog (the second sends it backwards), then every reserved dog joins ordinary play.

#include <string>
#include <vector>

#include "core/StepSequence.h"
#include "ecs/SystemBase.h"
#include "engine/physics/Physics.h"

namespace game {

class TutorialTestSystem : public kel::SystemBase {
public:
    static constexpr const char* kTutorialScene = "Level1";
    static constexpr const char* kTutorialDogTag = "dog_2";

    // In the scene "Level1" starts the tap routine on "dog_2"; elsewhere nothing.
    void OtherTest();

    // Routines for the routine runner; the system outlives them (both belong to the level's manager).
    kel::StepSequence GetDogTap(std::string wantedTag, bool endTutorial);
    kel::StepSequence ForceWait(float time);
    kel::StepSequence ForceEndWait(float time);

    // The next text of every TexterComp on; the text on show off.
    void ShowNextText();
    void HideCurrentText();

private:
    std::vector<engine::RaycastHit> hits_ = std::vector<engine::RaycastHit>(64);
};

// Seconds of real time (frame time unscaled), for waits that ignore the time scale.
kel::StepSequence WaitRealtime(float seconds);

}  // namespace game
