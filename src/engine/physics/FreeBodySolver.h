#pragma once

// Internal to pawpath_physics: Bullet's sequential impulse solver, handed only the bodies that have something
// to solve.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet hands its solver every awake body, and the solver copies each into a solver body and back even
// when nothing touches it: for a board of walking dogs that is most of a step's memory traffic. A body
// with no contact and no joint, no force, no torque and no gyroscopic term comes out of that round trip
// with its velocities as they were (a zero component of either sign comes back +0) and its transform
// untouched; this solver does just that for such bodies, and passes the rest to Bullet's solver as before.
// The results are the same bit for bit (the physics tests compare the two).
class FreeBodySolver final : public btSequentialImpulseConstraintSolver {
public:
    // With solveEveryBody set, every body goes through Bullet's solver, as without this class.
    explicit FreeBodySolver(bool solveEveryBody) : solveEveryBody_(solveEveryBody) {}

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

private:
    bool solveEveryBody_;
    // Scratch kept between steps, so a step allocates nothing once warm.
    std::vector<btCollisionObject*> solved_;
};

}  // namespace engine
