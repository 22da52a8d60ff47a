#include "engine/physics/FreeBodySolver.h"

#include <cmath>

namespace engine {

namespace {

// Marks a body that a contact or a joint of this group names; Bullet keeps -1 there between solves.
constexpr int kInvolved = -2;

void Mark(btCollisionObject* object) {
    if (object) object->setCompanionId(kInvolved);
}

void Unmark(btCollisionObject* object) {
    if (object && object->getCompanionId() == kInvolved) object->setCompanionId(-1);
}

// Calls f on both bodies of every contact and joint of a group.
void ForEachNamed(btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                  int numConstraints, void (*f)(btCollisionObject*)) {
    for (int i = 0; i < numManifolds; ++i) {
        f(const_cast<btCollisionObject*>(manifolds[i]->getBody0()));
        f(const_cast<btCollisionObject*>(manifolds[i]->getBody1()));
    }
    for (int i = 0; i < numConstraints; ++i) {
        f(&constraints[i]->getRigidBodyA());
        f(&constraints[i]->getRigidBodyB());
    }
}

bool IsZero(const btVector3& v) {
    return v.x() == 0 && v.y() == 0 && v.z() == 0;
}

// What the solver's round trip does to a velocity with nothing to add to it: v + 0, which turns -0 into +0
// and changes nothing else. True when it changed v.
bool Settle(btVector3& v) {
    bool changed = false;
    for (int i = 0; i < 3; ++i)
        if (v[i] == 0 && std::signbit(v[i])) {
            v[i] = 0;
            changed = true;
        }
    return changed;
}

constexpr int kGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                            BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

// A dynamic body the solver would hand back unchanged but for the sign of zero velocity components.
bool IsFree(const btCollisionObject& object) {
    const btRigidBody* rb = btRigidBody::upcast(&object);
    return rb && !rb->isStaticOrKinematicObject() && rb->getInvMass() != 0 &&
           !(rb->getFlags() & kGyroscopic) && IsZero(rb->getTotalForce()) && IsZero(rb->getTotalTorque());
}

}  // namespace

btScalar FreeBodySolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                    btPersistentManifold** manifolds, int numManifolds,
                                    btTypedConstraint** constraints, int numConstraints,
                                    const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                    btDispatcher* dispatcher) {
    if (solveEveryBody_)
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                               constraints, numConstraints, info, debugDrawer,
                                                               dispatcher);
    ForEachNamed(manifolds, numManifolds, constraints, numConstraints, Mark);
    solved_.clear();
    solved_.reserve(
        static_cast<std::size_t>(numBodies));  // grows with the body count only, like Bullet's pools
    for (int i = 0; i < numBodies; ++i) {
        btCollisionObject* object = bodies[i];
        if (object->getCompanionId() == kInvolved || !IsFree(*object)) {
            Unmark(object);
            solved_.push_back(object);
            continue;
        }
        btRigidBody* rb = btRigidBody::upcast(object);
        btVector3 linear = rb->getLinearVelocity();
        if (Settle(linear)) rb->setLinearVelocity(linear);
        btVector3 angular = rb->getAngularVelocity();
        if (Settle(angular)) rb->setAngularVelocity(angular);
    }
    // Contacts with static and kinematic objects leave marks on objects this group does not list.
    ForEachNamed(manifolds, numManifolds, constraints, numConstraints, Unmark);
    if (solved_.empty() && numManifolds == 0 && numConstraints == 0) return 0;
    return btSequentialImpulseConstraintSolver::solveGroup(solved_.data(), static_cast<int>(solved_.size()),
                                                           manifolds, numManifolds, constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
}

}  // namespace engine
