// The Lifecycle's activation: waking, enabling and disabling components as objects turn on and off.
#include "engine/Lifecycle.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/LifecycleDetail.h"
#include "engine/Transform.h"

namespace engine {

using lifecycle_detail::kListCallback;
using lifecycle_detail::kNoSlot;

namespace {

// Stable by execution order; insertion sort for the small batches of clones, which must not allocate.
void SortByOrder(std::vector<Component*>& v) {
    auto less = [](const Component* a, const Component* b) {
        return a->GetType().ExecutionOrder() < b->GetType().ExecutionOrder();
    };
    // Only a strictly lower order moves x left, so equal orders keep their places: orders 2, 1, 2
    // become 1, 2, 2 with the two 2s still in their first sequence.
    if (v.size() <= 64) {
        for (std::size_t i = 1; i < v.size(); ++i) {
            Component* x = v[i];
            std::size_t j = i;
            while (j > 0 && less(x, v[j - 1])) {
                v[j] = v[j - 1];
                --j;
            }
            v[j] = x;
        }
    } else {
        std::stable_sort(v.begin(), v.end(), less);
    }
}

}  // namespace

// The lists hold a component from its waking on, enabled or not; the dispatch loops decide at call
// time whether it takes part.
void Lifecycle::RegisterLists(Component& c) {
    const ComponentType& t = *c.type_;
    for (int k = 0; k < kListKinds; ++k)
        if (t.Overrides(kListCallback[k])) lists_[k].Add(c, t.ExecutionOrder(), c.listSlot_[k]);
}

void Lifecycle::UnregisterLists(Component& c) {
    const int order = c.type_->ExecutionOrder();
    for (int k = 0; k < kListKinds; ++k) lists_[k].Remove(order, c.listSlot_[k]);
    // The pending start is nulled, not erased, because erasing would shift the entries behind it
    // and break their startSlot_. RunStarts and FlushDestroyed skip the nulls.
    if (c.startSlot_ != kNoSlot) {
        PAWPATH_ASSERT(c.startSlot_ < pendingStarts_.size() && pendingStarts_[c.startSlot_] == &c);
        pendingStarts_[c.startSlot_] = nullptr;
        c.startSlot_ = kNoSlot;
    }
}

void Lifecycle::WakeComponent(Component& c) {
    if (c.awoken_ || c.doomed_) return;
    // Set before any callback runs, so that an Awake which leads back here returns at the check
    // above. The sequence number later breaks ties between equal execution orders in RunStarts.
    c.awoken_ = true;
    c.wakeSequence_ = ++wakeSequence_;
    RegisterLists(c);
    if (c.type_->Overrides(Callback::Awake)) Invoke(c, Callback::Awake);
    // Awake may have disabled the component or deactivated its object; EnableComponent tests all
    // of that afresh.
    EnableComponent(c);
}

// enableCalled_ pairs the callbacks: OnEnable runs only when it goes from false to true, OnDisable
// only when it goes back. Any unmet condition leaves it false, and a later call can try again.
void Lifecycle::EnableComponent(Component& c) {
    if (c.enableCalled_ || !c.enabled_ || !c.awoken_ || c.doomed_ || !c.gameObject_->activeInHierarchy_ ||
        !c.gameObject_->scene_->running_)
        return;
    c.enableCalled_ = true;
    // Disabling leaves a pending start in place, so a component switched off and on before its
    // Start finds its slot taken and is not queued twice.
    if (!c.started_ && c.startSlot_ == kNoSlot) {
        c.startSlot_ = static_cast<std::uint32_t>(pendingStarts_.size());
        pendingStarts_.push_back(&c);
    }
    if (c.type_->Overrides(Callback::OnEnable)) Invoke(c, Callback::OnEnable);
}

void Lifecycle::DisableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    if (c.type_->Overrides(Callback::OnDisable)) Invoke(c, Callback::OnDisable);
}

void Lifecycle::WakeObjects(const std::vector<GameObject*>& objects) {
    auto compsLease = componentScratch_.Acquire();
    auto& comps = compsLease.Items();
    // Components are gathered before any callback runs, since callbacks may change the component
    // vectors being walked here. The sort then spans all objects: order -10 on a child wakes
    // before order 0 on its parent.
    for (GameObject* go : objects)
        for (const auto& c : go->components_)
            if (!c->awoken_ || !c->enableCalled_) comps.push_back(c.get());
    SortByOrder(comps);
    for (Component* c : comps) {
        const GameObject& go = *c->gameObject_;
        // Tested again for each component, because a callback earlier in this loop may have
        // deactivated the object.
        if (!go.activeInHierarchy_ || go.scene_ == nullptr || !go.scene_->running_) continue;
        if (!c->awoken_)
            WakeComponent(*c);
        else
            EnableComponent(*c);
    }
}

void Lifecycle::WakeScene(Scene& scene) {
    auto objsLease = objectScratch_.Acquire();
    auto& objs = objsLease.Items();
    for (const auto& o : scene.objects_)
        if (o && o->activeInHierarchy_) objs.push_back(o.get());
    WakeObjects(objs);
}

void Lifecycle::UpdateHierarchyActive(GameObject& root, bool parentActive) {
    const bool now = root.activeSelf_ && parentActive;
    // When the effective state stays the same, no descendant can change either, so the walk ends
    // here.
    if (now == root.activeInHierarchy_) return;
    auto changedLease = objectScratch_.Acquire();
    auto& changed = changedLease.Items();
    changed.push_back(&root);
    root.activeInHierarchy_ = now;
    // changed is both the queue of the walk and its result. It grows inside the loop, hence the
    // index instead of iterators. All flags are settled before the first callback below.
    for (std::size_t i = 0; i < changed.size(); ++i) {
        for (Transform* child : changed[i]->transform_->children_) {
            GameObject& g = *child->gameObject_;
            if (!g.activeSelf_) continue;  // stays inactive either way
            g.activeInHierarchy_ = now;
            changed.push_back(&g);
        }
    }
    if (root.scene_ && root.scene_->running_) {
        if (now) {
            WakeObjects(changed);
        } else {
            for (GameObject* g : changed)
                for (std::size_t k = 0; k < g->components_.size(); ++k) {
                    Component& c = *g->components_[k];
                    // An OnDisable earlier in the loop may have switched the object on again, in
                    // which case its components stay enabled.
                    if (!g->activeInHierarchy_) DisableComponent(c);
                }
        }
    }
}

void Lifecycle::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    const Transform* p = go.transform_->parent_;
    // A root counts as having an active parent. Under an inactive parent, turning activeSelf_ on
    // changes only that flag until the parent becomes active.
    UpdateHierarchyActive(go, p ? p->gameObject_->activeInHierarchy_ : true);
}

void Lifecycle::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // Before waking only the flag is stored; WakeComponent acts on it through EnableComponent.
    if (!c.awoken_) return;
    if (enabled)
        EnableComponent(c);
    else
        DisableComponent(c);
}

}  // namespace engine
