// The Lifecycle's cloning: a subtree copied whole, references inside it remapped to the copies.
#include "engine/Lifecycle.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Room for `extra` more elements, growing by doubling as push_back would, so later appends cannot fail.
template <class V>
void ReserveRoom(V& v, std::size_t extra) {
    // With size 10, capacity 16 and extra 8, the room of 6 is too small, so the capacity requested
    // is max(18, 32) = 32.
    if (v.capacity() - v.size() < extra) v.reserve(std::max(v.size() + extra, 2 * v.capacity()));
}

}  // namespace

// Tells the field copy which references point into the subtree being cloned: an object stamped
// with this epoch has its copy at its cloneIndex_. It refers to the caller's copies vector, which
// must outlive it.
struct CloneMap final : CloneContext {
    std::uint64_t epoch;
    const std::vector<GameObject*>& copies;
    CloneMap(std::uint64_t e, const std::vector<GameObject*>& c) : epoch(e), copies(c) {}
    Object* Remap(Object* original) const override;
};

// Works in stages: check the types, build every copy, copy the fields, join the scene, set the
// pose, settle the active flags, then wake. Callbacks come last, so an Awake finds the clone
// complete and in place.
GameObject& Lifecycle::Clone(const GameObject& originalRoot, Scene& scene, Transform* parent,
                             const glm::vec3* position, const glm::quat* rotation, bool worldSpace) {
    auto originalsLease = objectScratch_.Acquire();
    std::vector<GameObject*>& originals = originalsLease.Items();
    CollectSubtree(const_cast<GameObject&>(originalRoot), originals);
    // Checked for the whole subtree before the first copy is made, so a type that cannot be
    // created costs no undoing.
    for (GameObject* o : originals)
        for (const auto& c : o->components_)
            if (!c->type_->CanCreate())
                throw std::invalid_argument(
                    "Lifecycle::Clone: expected component types that can be created, got '" +
                    c->type_->Name() + "' in '" + originalRoot.name_ + "'");
    // A fresh number for each clone makes the stamps of earlier clones stale, so they never need
    // clearing.
    const std::uint64_t epoch = ++cloneEpoch_;
    auto copiesLease = objectScratch_.Acquire();
    std::vector<GameObject*>& copies = copiesLease.Items();
    // The copies belong to this call until they join the scene at the end: a component or field copy that
    // throws on the way frees them all, and the scene never sees a part of the clone.
    struct Unfinished {
        std::vector<GameObject*>* copies;
        ~Unfinished() {
            if (copies)
                for (GameObject* g : *copies) delete g;
        }
    } unfinished{&copies};
    // Reserving up front keeps push_back from throwing; otherwise the pointer released into it
    // could be lost.
    copies.reserve(originals.size());
    for (std::size_t i = 0; i < originals.size(); ++i) {
        GameObject& o = *originals[i];
        o.cloneEpoch_ = epoch;
        o.cloneIndex_ = static_cast<std::uint32_t>(i);
        std::unique_ptr<Component> t = o.transform_->type_->Create();
        std::unique_ptr<GameObject> made(new GameObject(i == 0 ? o.name_ + "(Clone)" : o.name_));
        GameObject* g = made.get();
        g->components_.reserve(o.components_.size());
        if (!o.transform_->children_.empty())
            static_cast<Transform*>(t.get())->children_.reserve(o.transform_->children_.size());
        // The transform is attached first and takes index 0, which is why the loop below starts at
        // 1. Copies must keep the component positions of their originals, because both the field
        // copy and Remap pair them by index.
        g->transform_ = static_cast<Transform*>(t.get());
        g->AttachComponent(std::move(t));
        copies.push_back(made.release());  // reserved: cannot throw
        g->tag_ = o.tag_;
        g->layer_ = o.layer_;
        g->activeSelf_ = o.activeSelf_;
        for (std::size_t k = 1; k < o.components_.size(); ++k) {
            Component& oc = *o.components_[k];
            std::unique_ptr<Component> cc = oc.type_->Create();
            cc->enabled_ = oc.enabled_;
            g->AttachComponent(std::move(cc));
        }
        // The parent must come earlier in originals than its child: its cloneIndex_ is stamped and
        // its copy made in a previous pass of this loop.
        if (i > 0) {
            GameObject& pc = *copies[o.transform_->parent_->gameObject_->cloneIndex_];
            g->transform_->parent_ = pc.transform_;
            pc.transform_->children_.push_back(g->transform_);  // reserved when pc was made
        }
    }
    // Fields are copied only once every copy exists, so a reference to an object later in the
    // subtree can be remapped too.
    CloneMap map(epoch, copies);
    for (std::size_t i = 0; i < originals.size(); ++i) {
        GameObject& o = *originals[i];
        GameObject& g = *copies[i];
        g.transform_->localPosition_ = o.transform_->localPosition_;
        g.transform_->localRotation_ = o.transform_->localRotation_;
        g.transform_->localScale_ = o.transform_->localScale_;
        // The plain transform's table only repeats the local pose copied above; subclasses add fields.
        const std::size_t first = o.transform_->type_ == &TypeOf<Transform>() ? 1 : 0;
        for (std::size_t k = first; k < o.components_.size(); ++k) {
            Component& oc = *o.components_[k];
            Component& cc = *g.components_[k];
            const ComponentType& t = *oc.type_;
            t.Fields().CopyAll(t.FieldOwner(cc), t.FieldOwner(oc), map);
        }
    }
    // Room first, so that nothing below fails half way: then the copies join the scene and the parent.
    ReserveRoom(scene.objects_, copies.size());
    if (parent) ReserveRoom(parent->children_, 1);
    for (GameObject* g : copies) AddToScene(*g, scene);
    // The scene owns the copies from here on; leaving the pointer set would make the destructor
    // delete them a second time.
    unfinished.copies = nullptr;

    GameObject& root = *copies[0];
    const Transform& ot = *originalRoot.transform_;
    if (parent) {
        // The world pose is taken from the original, and is put on the copy only if worldSpace
        // asks for it.
        const glm::vec3 wp = ot.GetPosition();
        const glm::quat wr = ot.GetRotation();
        parent->AttachChild(*root.transform_, parent->children_.size());
        if (worldSpace) root.transform_->SetPositionAndRotation(wp, wr);
    } else if (ot.parent_) {
        root.transform_->SetPositionAndRotation(ot.GetPosition(), ot.GetRotation());
    }
    // Applied last, so an explicit pose wins over those above; it takes effect only when both
    // pointers are given.
    if (position && rotation) root.transform_->SetPositionAndRotation(*position, *rotation);
    const bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
    // Parents come before children, so the parent's flag is final when a child reads it. With an
    // inactive root, a child whose activeSelf_ is true still ends up inactive.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        GameObject& g = *copies[i];
        const bool pa = i == 0 ? parentActive : g.transform_->parent_->gameObject_->activeInHierarchy_;
        g.activeInHierarchy_ = g.activeSelf_ && pa;
    }
    // In a scene that is not running the copies only carry their flags; WakeScene can wake them
    // later.
    if (scene.running_) {
        auto activeLease = objectScratch_.Acquire();
        std::vector<GameObject*>& active = activeLease.Items();
        for (GameObject* g : copies)
            if (g->activeInHierarchy_) active.push_back(g);
        WakeObjects(active);
    }
    return root;
}

// References to anything outside the cloned subtree come back unchanged, so the copy shares those
// with the original. The argument is dereferenced at once and must not be null.
Object* CloneMap::Remap(Object* original) const {
    if (original->IsGameObject()) {
        auto* go = static_cast<GameObject*>(original);
        return go->cloneEpoch_ == epoch ? copies[go->cloneIndex_] : original;
    }
    auto* c = static_cast<Component*>(original);
    const GameObject& go = c->GetGameObject();
    if (go.cloneEpoch_ != epoch) return original;
    GameObject& copy = *copies[go.cloneIndex_];
    // A component has no index of its own, so its position is searched for in the original and
    // used in the copy.
    for (std::size_t k = 0; k < go.ComponentCount(); ++k)
        if (&go.GetComponentAt(k) == c) return &copy.GetComponentAt(k);
    return original;
}

}  // namespace engine
