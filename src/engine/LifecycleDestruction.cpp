// The Lifecycle's destruction: requests queued, flushed in rounds (callbacks first, then freeing), scenes
// emptied.
#include "engine/Lifecycle.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

// Only queues; the object lives on until FlushDestroyed. The flag keeps repeated requests from
// queuing it twice.
void Lifecycle::RequestDestroy(Object& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

void Lifecycle::FlushDestroyed() {
    // A flush asked for by a callback during a flush returns here; what that callback queued is
    // taken up by the loops of the outer call.
    if (flushing_ || destroyQueue_.empty()) return;
    flushing_ = true;
    doomedObjects_.clear();
    doomedComponents_.clear();
    auto roundLease = componentScratch_.Acquire();
    auto& round = roundLease.Items();
    auto subtreeLease = objectScratch_.Acquire();
    auto& subtree = subtreeLease.Items();
    std::vector<Object*>& requests = requests_;
    for (;;) {
        while (!destroyQueue_.empty()) {
            // Takes the whole queue and leaves an empty one, which collects the requests made by
            // this round's callbacks for the next round.
            requests.swap(destroyQueue_);
            destroyQueue_.clear();
            round.clear();
            for (Object* o : requests) {
                if (o->isGameObject_) {
                    auto* go = static_cast<GameObject*>(o);
                    // Already reached through an ancestor's subtree, as when a parent and its
                    // child are both requested.
                    if (go->doomed_) continue;
                    subtree.clear();
                    CollectSubtree(*go, subtree);
                    for (GameObject* g : subtree) {
                        if (g->doomed_) continue;
                        g->doomed_ = true;
                        g->destroyRequested_ = true;
                        doomedObjects_.push_back(g);
                        for (const auto& c : g->components_) {
                            if (c->doomed_) continue;
                            c->doomed_ = true;
                            c->destroyRequested_ = true;
                            // These components are freed with their object, so they join the round
                            // for callbacks but not doomedComponents_, which holds the ones
                            // requested on their own.
                            round.push_back(c.get());
                        }
                    }
                } else {
                    auto* c = static_cast<Component*>(o);
                    if (c->doomed_) continue;
                    c->doomed_ = true;
                    doomedComponents_.push_back(c);
                    round.push_back(c);
                }
            }
            requests.clear();
            // Every callback of this round runs before anything is freed, so none can see a freed object.
            for (Component* c : round) DisableComponent(*c);
            for (Component* c : round) {
                // A component that never woke gets no OnDestroy, just as it got no Awake.
                if (!c->awoken_ || c->destroyCalled_) continue;
                c->destroyCalled_ = true;
                if (c->type_->Overrides(Callback::OnDestroy)) Invoke(*c, Callback::OnDestroy);
            }
        }
        // A callback may have put a live object under a doomed one; children go with their parent.
        for (GameObject* g : doomedObjects_)
            for (Transform* child : g->transform_->children_)
                if (!child->gameObject_->doomed_) destroyQueue_.push_back(child->gameObject_);
        if (destroyQueue_.empty()) break;
    }
    for (Component* c : doomedComponents_) {
        GameObject& go = *c->gameObject_;
        // The object is going as well and will free this component itself.
        if (go.doomed_) continue;
        UnregisterLists(*c);
        auto it = std::find_if(go.components_.begin(), go.components_.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        if (it != go.components_.end()) go.components_.erase(it);
    }
    for (GameObject* g : doomedObjects_) {
        // The lists and pending starts hold raw pointers, so they are cleared while the components
        // still exist. Only a surviving parent needs its child detached; a doomed one is freed
        // too.
        for (const auto& c : g->components_) UnregisterLists(*c);
        Transform* p = g->transform_->parent_;
        if (p && !p->gameObject_->doomed_) p->DetachChild(*g->transform_);
    }
    // Remembers up to three scenes, so that each is compacted once after its objects are gone
    // rather than once per object.
    Scene* touched[3] = {nullptr, nullptr, nullptr};
    for (GameObject* g : doomedObjects_) {
        Scene* s = g->scene_;
        if (s != touched[0] && s != touched[1] && s != touched[2]) {
            if (!touched[0])
                touched[0] = s;
            else if (!touched[1])
                touched[1] = s;
            else if (!touched[2])
                touched[2] = s;
            else
                s->Compact();  // a fourth scene (one being built): compact it now, before the object goes
        }
        // The slot is emptied, not erased, so the sceneIndex_ of the objects still to be freed
        // stays right.
        ++s->holes_;
        s->objects_[g->sceneIndex_].reset();
    }
    for (Scene* s : touched)
        if (s) s->Compact();
    for (int k = 0; k < kListKinds; ++k) lists_[k].Compact(k);
    if (!pendingStarts_.empty()) {
        std::size_t j = 0;
        // Closes the gaps left by UnregisterLists and renumbers the slots: A, null, B becomes A in
        // slot 0 and B in slot 1.
        for (Component* c : pendingStarts_)
            if (c) {
                c->startSlot_ = static_cast<std::uint32_t>(j);
                pendingStarts_[j++] = c;
            }
        pendingStarts_.resize(j);
    }
    doomedObjects_.clear();
    doomedComponents_.clear();
    flushing_ = false;
}

// Empties a scene without invoking callbacks.
void Lifecycle::DiscardScene(Scene& scene) {
    // Queued requests for this scene would otherwise point at freed objects in the next flush.
    std::erase_if(destroyQueue_, [&scene](Object* o) {
        const GameObject* go =
            o->isGameObject_ ? static_cast<GameObject*>(o) : &static_cast<Component*>(o)->GetGameObject();
        return go->scene_ == &scene;
    });
    for (const auto& o : scene.objects_)
        if (o) {
            for (const auto& c : o->components_) UnregisterLists(*c);
            Transform* p = o->transform_->parent_;
            // A parent in another scene outlives this object and must not keep a pointer to it.
            if (p && p->gameObject_->scene_ != &scene) p->DetachChild(*o->transform_);
        }
    scene.objects_.clear();
    scene.holes_ = 0;
    for (int k = 0; k < kListKinds; ++k) lists_[k].Compact(k);
}

bool Lifecycle::DestroyAllIn(Scene& scene) {
    // A few rounds: OnDestroy may create objects in the scene it is leaving.
    for (int attempt = 0; attempt < 4 && scene.ObjectCount() > 0; ++attempt) {
        // RequestDestroy only queues, so objects_ does not change under this loop.
        for (const auto& o : scene.objects_)
            if (o) RequestDestroy(*o);
        FlushDestroyed();
    }
    return scene.ObjectCount() == 0;
}

void Lifecycle::ReplaceActiveScene(std::unique_ptr<Scene> next) {
    // The old scene stays the active one while its objects are destroyed, so their callbacks still
    // find it in active_. The reference is dead once active_ is replaced below.
    Scene& old = *active_;
    if (!DestroyAllIn(old)) {
        Log::Warning("[SceneManager] objects kept being created while '{}' unloaded; freeing them",
                     old.GetName());
        DiscardScene(old);
    }
    active_ = std::move(next);
    // Must come before WakeScene, because WakeObjects skips components whose scene is not running.
    active_->running_ = true;
    WakeScene(*active_);
}

void Lifecycle::ShutdownAll() {
    for (Scene* s : {active_.get(), survivors_.get()}) {
        if (!s) continue;
        // Callbacks get their chance first; DiscardScene then frees whatever they kept creating.
        // The objects in assets_ are discarded without that first step.
        DestroyAllIn(*s);
        DiscardScene(*s);
    }
    if (assets_) DiscardScene(*assets_);
}

}  // namespace engine
