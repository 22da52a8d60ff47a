#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subsystem.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"

namespace engine {

// An animator on a scene object: plays the states of a controller file on the object's child transforms.
class AnimatorComponent : public Component, public PoseTarget {
public:
    AnimatorComponent();
    ~AnimatorComponent() override;

    void Awake() override;

    float GetSpeed() const { return animator_.speed; }
    void SetSpeed(float speed) { animator_.speed = speed; }
    void Play(std::int32_t hash, std::optional<float> normalizedTime = std::nullopt) {
        animator_.Play(hash, normalizedTime);
    }
    void Play(std::string_view name) { animator_.Play(name); }
    void CrossFade(std::int32_t hash, float normalizedTransition, float offset = 0.0f) {
        animator_.CrossFade(hash, normalizedTransition, offset);
    }
    void CrossFade(std::string_view name, float normalizedTransition, float offset = 0.0f) {
        animator_.CrossFade(name, normalizedTransition, offset);
    }
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const { return animator_.GetCurrentAnimatorStateInfo(); }
    bool IsInTransition() const { return animator_.IsInTransition(); }
    Animator& GetAnimator() { return animator_; }
    // Uses a controller made in code instead of the file.
    void SetController(std::shared_ptr<const AnimatorController> ctl);

    // PoseTarget over the object's transform and its descendants.
    int FindChild(const std::string& path) override;
    glm::vec3 GetLocalPosition(int child) override;
    glm::quat GetLocalRotation(int child) override;
    glm::vec3 GetLocalScale(int child) override;
    void SetLocalPosition(int child, const glm::vec3& value) override;
    void SetLocalRotation(int child, const glm::quat& value) override;
    void SetLocalScale(int child, const glm::vec3& value) override;

    static const std::vector<AnimatorComponent*>& All();

private:
    Transform* Child(int index);
    void ResolveChildren();
    static constexpr std::uint64_t kNeverResolved = ~std::uint64_t{0};
    // What every frame reads comes first, next to the component's flags, so an animator costs a frame
    // one or two cache lines fewer.
    Animator animator_;
    // children_ resolved, redone only after some object was freed: a frame then reads these pointers
    // instead of one handle-table slot per animated child.
    std::vector<Transform*> resolved_;
    std::uint64_t resolvedAt_ = kNeverResolved;

public:
    std::string controller;  // content path of a controller file, read at wake-up

private:
    std::vector<Ref<Transform>> children_;
};

// Advances every awake, active animator after the components' Update.
class AnimationSubsystem final : public Subsystem {
public:
    const char* Name() const override { return "animation"; }
    void AfterUpdate() override;
};

// Controllers by content path, loaded once; none (logged) when the file is bad.
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& contentPath);

void RegisterAnimationComponents();

}  // namespace engine
