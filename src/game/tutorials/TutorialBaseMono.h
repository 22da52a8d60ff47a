#pragma once

// A step of a sequential tutorial, placed in the scene; the sequence starts it with its context.

#include <memory>
#include <string>

#include "core/Routine.h"
#include "engine/Component.h"
#include "game/tutorials/SequentialTutorialSystem.h"

namespace game {

class TutorialBaseMono : public engine::Component {
public:
    virtual void Initialize(std::shared_ptr<SequentialTutorialSystem::Context> context) = 0;
};

// A tap on the object tagged targetTag, with forced input: only a tap on it reaches the game.
class ForceTapTutorial : public TutorialBaseMono {
public:
    std::string targetTag;
    std::shared_ptr<SequentialTutorialSystem::Context> context;
    kel::Routine routine;

    void Initialize(std::shared_ptr<SequentialTutorialSystem::Context> context) override;

private:
    static kel::StepSequence Steps(ForceTapTutorial* self);
};

// A drag from the object tagged fromTargetTag to the one tagged toTargetTag; done once the first is consumed.
class DragDropTutorial : public TutorialBaseMono {
public:
    std::string fromTargetTag;
    std::string toTargetTag;
    std::shared_ptr<SequentialTutorialSystem::Context> context;
    kel::Routine routine;

    void Initialize(std::shared_ptr<SequentialTutorialSystem::Context> context) override;

private:
    static kel::StepSequence Steps(DragDropTutorial* self);
};

}  // namespace game
