#pragma once

// HintSystem: the hint button and the idle nudge that point the tutorial hand at a dog that can leave.

#include <memory>
#include <optional>

#include "ecs/Entity.h"
#include "ecs/SystemBase.h"
#include "tutorial/TapTutorial.h"
#include "tutorial/TutorialComponents.h"

namespace game {

// The hint: the HUD button asks the hint query for a dog that can leave now and the tutorial hand and
// highlight point at it until that dog is tapped. On the first levels the same nudge comes by itself after a
// while without a tap.
class HintSystem : public kel::SystemBase {
public:
    static constexpr float kIdleSeconds = 8.0f;
    static constexpr int kIdleNudgeLevels = 10;

    // Before the dogs' tap handling, so the tap that ends the hint reaches the dog.
    void Update();
    // Shows the hint now; false when no dog can leave or the level has ended.
    bool ShowHint();

    kel::Entity Target() const { return target_; }
    bool Showing() const { return !target_.IsNull(); }
    float IdleSeconds() const { return idle_; }

private:
    bool EnsureCanvas();
    void Point();
    void Finish();

    kel::Entity target_ = kel::Entity::Null;
    std::optional<kel::TapTutorial> tap_;
    std::optional<kel::Highlight> highlight_;
    float idle_ = 0.0f;
    bool canvasCloned_ = false;
};

}  // namespace game
