#pragma once

// TransformTweenTarget: a scene object's transform as a tween target, held weakly.

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "tween/TweenTarget.h"

namespace kel {

// A scene object's transform as a tween target, held weakly: once the object is gone the runner stops
// touching it.
class TransformTweenTarget : public ITweenTarget {
public:
    explicit TransformTweenTarget(engine::Transform& transform) : transform_(transform) {}

    engine::Transform* Get() const { return transform_.Get(); }

    bool IsAlive() const override { return transform_.Get() != nullptr; }
    glm::vec3 GetPosition() const override { return transform_->GetPosition(); }
    glm::quat GetRotation() const override { return transform_->GetRotation(); }
    glm::vec3 GetLocalPosition() const override { return transform_->GetLocalPosition(); }
    glm::quat GetLocalRotation() const override { return transform_->GetLocalRotation(); }
    glm::vec3 GetLocalScale() const override { return transform_->GetLocalScale(); }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) override {
        transform_->SetPositionAndRotation(position, rotation);
    }
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) override {
        transform_->SetLocalPosition(position);
        transform_->SetLocalRotation(rotation);
    }
    void SetLocalScale(const glm::vec3& scale) override { transform_->SetLocalScale(scale); }

private:
    engine::Ref<engine::Transform> transform_;
};

}  // namespace kel
