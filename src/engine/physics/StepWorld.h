#pragma once

// Internal to pawpath_physics: Bullet's dynamics world without the one pass of its step this library has no
// use for.

#include <btBulletDynamicsCommon.h>

namespace engine {

class StepWorld final : public btDiscreteDynamicsWorld {
public:
    // With plainStep set, the step keeps every pass of Bullet's own.
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config, bool plainStep)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), plainStep_(plainStep) {}

protected:
    // Bullet's pass predicts every awake body's next transform to find continuous-collision candidates, a
    // full pass over the bodies' memory each step. No body of this library sets a CCD motion threshold, so
    // it finds none; the hit fractions it resets to 1 are reset again by integration before anything reads
    // them. What remains is dropping the last step's predictive manifolds (there are none, but it is cheap).
    void createPredictiveContacts(btScalar timeStep) override {
        if (plainStep_)
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        else
            releasePredictiveContacts();
    }

private:
    bool plainStep_;
};

}  // namespace engine
