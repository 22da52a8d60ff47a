/*
 * Plays controller files on scene objects by letting an animator read and write child transforms
 * through small integer indices. Waking a component loads its controller through a shared cache
 * and binds the animator to the component, which then serves as its pose target. FindChild hands
 * out indices into two parallel lists, one of handles and one of raw pointers, and the accessors
 * go through Child, which refreshes the pointers when the handle table's release count has moved.
 * The subsystem advances the joined components once per frame.
 */
#include "engine/animation/AnimatorComponent.h"

#include <algorithm>
#include <unordered_map>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InstanceList.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& contentPath) {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    // A hit may be a null entry from an earlier failed load, so a broken file is not read again
    // while the program runs.
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    Engine* engine = Engine::TryInstance();
    const std::string root = engine ? engine->ContentRoot().string() : std::string(".");
    std::string error;
    auto loaded = AnimatorController::Load(root + "/" + contentPath, root, error);
    std::shared_ptr<const AnimatorController> result;
    if (loaded)
        result = std::make_shared<const AnimatorController>(std::move(*loaded));
    else
        Log::Error("[Animator] {}", error);
    cache.emplace(contentPath, result);  // a bad file is reported once
    return result;
}

AnimatorComponent::AnimatorComponent() {
    InstanceList<AnimatorComponent>::Join(this);
}

AnimatorComponent::~AnimatorComponent() {
    InstanceList<AnimatorComponent>::Leave(this);
}

const std::vector<AnimatorComponent*>& AnimatorComponent::All() {
    return InstanceList<AnimatorComponent>::Items();
}

// With an empty path nothing is loaded, so a controller set from code before wake-up is kept.
void AnimatorComponent::Awake() {
    if (!controller.empty()) SetController(LoadAnimatorController(controller));
}

// Clearing the lists invalidates the indices given out before, so the animator is unbound before
// the swap and bound again only once the new controller is in place.
void AnimatorComponent::SetController(std::shared_ptr<const AnimatorController> ctl) {
    children_.clear();
    resolved_.clear();
    resolvedAt_ = kNeverResolved;
    animator_.Bind(nullptr);
    animator_.SetController(std::move(ctl));
    animator_.Bind(this);
}

// Asking for the same path twice adds two entries. Both lists grow together so that one index fits
// both, and resetting the stamp makes the next Child call resolve the whole list again.
int AnimatorComponent::FindChild(const std::string& path) {
    Transform* t = path.empty() ? &GetTransform() : GetTransform().Find(path);
    if (!t) return -1;
    children_.emplace_back(t);
    resolved_.push_back(t);
    resolvedAt_ = kNeverResolved;
    return static_cast<int>(children_.size()) - 1;
}

void AnimatorComponent::ResolveChildren() {
    for (std::size_t i = 0; i < children_.size(); ++i) resolved_[i] = children_[i].Get();
    resolvedAt_ = HandleTable::ReleaseCount();
}

// The index must be one FindChild returned, not its -1, because there is no range check. The
// result can be null, which the getters answer with an identity value and the setters ignore.
Transform* AnimatorComponent::Child(int index) {
    if (resolvedAt_ != HandleTable::ReleaseCount()) ResolveChildren();
    return resolved_[static_cast<std::size_t>(index)];
}

glm::vec3 AnimatorComponent::GetLocalPosition(int child) {
    Transform* t = Child(child);
    return t ? t->GetLocalPosition() : glm::vec3(0.0f);
}

glm::quat AnimatorComponent::GetLocalRotation(int child) {
    Transform* t = Child(child);
    return t ? t->GetLocalRotation() : glm::quat(1, 0, 0, 0);
}

glm::vec3 AnimatorComponent::GetLocalScale(int child) {
    Transform* t = Child(child);
    return t ? t->GetLocalScale() : glm::vec3(1.0f);
}

void AnimatorComponent::SetLocalPosition(int child, const glm::vec3& value) {
    if (Transform* t = Child(child)) t->SetLocalPosition(value);
}

void AnimatorComponent::SetLocalRotation(int child, const glm::quat& value) {
    if (Transform* t = Child(child)) t->SetLocalRotation(value);
}

void AnimatorComponent::SetLocalScale(int child, const glm::vec3& value) {
    if (Transform* t = Child(child)) t->SetLocalScale(value);
}

void AnimationSubsystem::AfterUpdate() {
    const float dt = Time::DeltaTime();
    for (AnimatorComponent* a : AnimatorComponent::All())
        if (a->HasAwoken() && a->IsActiveAndEnabled() && !a->IsDestroyRequested())
            a->GetAnimator().Update(dt);
}

void RegisterAnimationComponents() {
    RegisterComponent<AnimatorComponent>("Animator")
        .Field("controller", &AnimatorComponent::controller)
        .Property<float>(
            "speed", [](const AnimatorComponent& a) { return a.GetSpeed(); },
            [](AnimatorComponent& a, const float& v) { a.SetSpeed(v); });
}

}  // namespace engine
