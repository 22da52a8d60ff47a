/*
 * Keeps a pose in plain public fields so that tweens can be tested without an engine. The stored
 * pose is the local one: world reads compose it with the parent's, and world writes are converted
 * back through the parent's inverse. A move of the parent therefore shifts the world pose at once,
 * while the stored local values stay as they are.
 */
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "tween/TweenTarget.h"

namespace kel_test {

// A transform with an optional parent (one level is enough for the tests).
class FakeTransform : public kel::ITweenTarget {
public:
    explicit FakeTransform(const FakeTransform* parent = nullptr) : parent_(parent) {}

    bool alive = true;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    // Counts writes of position and rotation, world or local alike; SetLocalScale does not touch
    // it.
    int writes = 0;

    bool IsAlive() const override { return alive; }
    glm::vec3 GetPosition() const override {
        return parent_ ? parent_->GetPosition() + parent_->GetRotation() * localPosition : localPosition;
    }
    glm::quat GetRotation() const override {
        return parent_ ? parent_->GetRotation() * localRotation : localRotation;
    }
    glm::vec3 GetLocalPosition() const override { return localPosition; }
    glm::quat GetLocalRotation() const override { return localRotation; }
    glm::vec3 GetLocalScale() const override { return localScale; }

    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) override {
        ++writes;
        if (parent_) {
            glm::quat inverse = glm::inverse(parent_->GetRotation());
            // Undoes GetPosition: with an unrotated parent at (10, 0, 0), a world position of (11,
            // 2, 0) is stored as (1, 2, 0).
            localPosition = inverse * (position - parent_->GetPosition());
            localRotation = inverse * rotation;
        } else {
            localPosition = position;
            localRotation = rotation;
        }
    }
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) override {
        ++writes;
        localPosition = position;
        localRotation = rotation;
    }
    void SetLocalScale(const glm::vec3& scale) override { localScale = scale; }

private:
    // Not owned: a parent must outlive its children.
    const FakeTransform* parent_;
};

}  // namespace kel_test
