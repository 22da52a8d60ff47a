// The Lifecycle's scenes and objects: creation, scene membership, parenting, moving between scenes.
#include "engine/Lifecycle.h"

#include <stdexcept>

#include "engine/Assert.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

Lifecycle::Lifecycle()
    : active_(std::make_unique<Scene>("Untitled", "", -1)),
      survivors_(std::make_unique<Scene>("DontDestroyOnLoad", "", -1)),
      assets_(std::make_unique<Scene>("Assets", "", -1)) {
    // The assets scene stays not running, so CreateObject and AddComponent wake nothing in it.
    active_->running_ = true;
    survivors_->running_ = true;
}

Lifecycle::~Lifecycle() {
    ShutdownAll();
}

Lifecycle& Lifecycle::Instance() {
    return Engine::Instance().GetLifecycle();
}

// The scene's slot becomes the owner, and sceneIndex_ records that slot so removal needs no
// search.
void Lifecycle::AddToScene(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    go.sceneIndex_ = scene.objects_.size();
    scene.objects_.emplace_back(&go);
}

// Empties the slot instead of erasing it, so other objects' sceneIndex_ stays valid while several
// are removed. Afterwards nothing owns the object until AddToScene takes it.
void Lifecycle::RemoveFromScene(GameObject& go) {
    PAWPATH_ASSERT(go.scene_ != nullptr && go.scene_->objects_[go.sceneIndex_].get() == &go);
    Scene& s = *go.scene_;
    (void)s.objects_[go.sceneIndex_].release();
    ++s.holes_;
    go.scene_ = nullptr;
}

GameObject& Lifecycle::CreateObject(Scene& scene, std::string name, const ComponentType* transformType) {
    const ComponentType& tt = transformType ? *transformType : TypeOf<Transform>();
    // Checked before anything is allocated, so a bad type leaves no half-built object.
    if (!tt.IsTransform() || !tt.CanCreate())
        throw std::invalid_argument(
            "Lifecycle::CreateObject: expected a transform type that can be created, got '" + tt.Name() +
            "'");
    std::unique_ptr<Component> t = tt.Create();
    auto* go = new GameObject(std::move(name));
    // Set before AttachComponent, which copies transform_ into the component it attaches.
    go->transform_ = static_cast<Transform*>(t.get());
    go->AttachComponent(std::move(t));
    AddToScene(*go, scene);
    // Wakes last, when the object already has its scene. A new object is an active root, so no
    // activity check is needed.
    if (scene.running_) WakeComponent(*go->transform_);
    return *go;
}

Component& Lifecycle::AddComponent(GameObject& go, const ComponentType& type) {
    if (type.IsTransform())
        throw std::invalid_argument("Lifecycle::AddComponent: expected a type other than a transform, got '" +
                                    type.Name() + "' for '" + go.name_ +
                                    "', which has its transform already");
    if (!type.CanCreate())
        throw std::invalid_argument("Lifecycle::AddComponent: expected a type that can be created, got '" +
                                    type.Name() + "' (abstract or no default constructor)");
    std::unique_ptr<Component> c = type.Create();
    Component& ref = *c;
    go.AttachComponent(std::move(c));
    // On an inactive object the component waits for activation; on one already doomed it is not
    // woken at all.
    if (go.scene_->running_ && go.activeInHierarchy_ && !go.doomed_) WakeComponent(ref);
    return ref;
}

void Lifecycle::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    // Level by level: parents before children, siblings in order; no recursion, so deep chains are fine.
    const std::size_t start = out.size();
    out.push_back(&root);
    // Uses an index because push_back may reallocate out during the loop. A root with children A
    // and B, where A has child C, gives root, A, B, C.
    for (std::size_t i = start; i < out.size(); ++i) {
        for (Transform* child : out[i]->transform_->children_) out.push_back(child->gameObject_);
    }
}

void Lifecycle::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.parent_) return;
    // Parenting to a descendant would close a loop, and walks up to the root would never end.
    if (parent && parent->IsChildOf(child))
        throw std::invalid_argument("Lifecycle::SetParent: expected a parent outside '" + child.GetName() +
                                    "', got its descendant '" + parent->GetName() + "'");
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    if (worldPositionStays) {
        // The world pose must be read before detaching, as it depends on the old parent.
        wp = child.GetPosition();
        wr = child.GetRotation();
        ws = child.GetLossyScale();
    }
    if (child.parent_) child.parent_->DetachChild(child);
    if (parent) parent->AttachChild(child, parent->children_.size());
    if (worldPositionStays) {
        child.SetPosition(wp);
        child.SetRotation(wr);
        glm::vec3 ps = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3. An axis where the parent's
        // scale is 0 cannot be divided, so it keeps the world value.
        for (int i = 0; i < 3; ++i) ws[i] = ps[i] != 0.0f ? ws[i] / ps[i] : ws[i];
        child.SetLocalScale(ws);
    }
    GameObject& go = *child.gameObject_;
    // The subtree follows its new parent into that scene. Unparenting leaves it in its current
    // one.
    if (parent && parent->gameObject_->scene_ != go.scene_) MoveToScene(go, *parent->gameObject_->scene_);
    // A root has no ancestor to switch it off, so it counts as having an active parent.
    UpdateHierarchyActive(go, parent ? parent->gameObject_->activeInHierarchy_ : true);
}

void Lifecycle::MoveToScene(GameObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    Scene* from = root.scene_;
    // Callbacks are due only when the move crosses between running and not running. Going from the
    // active scene to the survivors does neither, so components carry on undisturbed.
    const bool wake = scene.running_ && !from->running_;
    const bool sleep = from->running_ && !scene.running_;
    auto objsLease = objectScratch_.Acquire();
    auto& objs = objsLease.Items();
    CollectSubtree(root, objs);
    for (GameObject* g : objs) {
        RemoveFromScene(*g);
        AddToScene(*g, scene);
    }
    // Closes the holes once for the whole batch, after the last removal.
    from->Compact();
    if (sleep)  // into a scene that does not run (a template's): no more callbacks until it runs again
        for (GameObject* g : objs)
            for (const auto& c : g->components_) DisableComponent(*c);
    if (wake) {
        auto activeLease = objectScratch_.Acquire();
        auto& active = activeLease.Items();
        for (GameObject* g : objs)
            if (g->activeInHierarchy_) active.push_back(g);
        // Wakes only after every object has moved, so a callback finds the whole subtree in its
        // new scene.
        WakeObjects(active);
    }
}

}  // namespace engine
