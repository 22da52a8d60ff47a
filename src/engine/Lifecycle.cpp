#include "engine/Lifecycle.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {
namespace {

constexpr std::uint32_t kNoSlot = 0xffffffffu;

constexpr Callback kListCallback[kListKinds] = {Callback::FixedUpdate,        Callback::Update,
                                                Callback::LateUpdate,         Callback::OnApplicationFocus,
                                                Callback::OnApplicationPause, Callback::OnApplicationQuit};

// Stable by execution order; insertion sort for the small batches of clones, which must not allocate.
void SortByOrder(std::vector<Component*>& v) {
    auto less = [](const Component* a, const Component* b) {
        return a->GetType().ExecutionOrder() < b->GetType().ExecutionOrder();
    };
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

// Room for `extra` more elements, growing by doubling as push_back would, so later appends cannot fail.
template <class V>
void ReserveRoom(V& v, std::size_t extra) {
    if (v.capacity() - v.size() < extra) v.reserve(std::max(v.size() + extra, 2 * v.capacity()));
}

}  // namespace

// ---- CallbackList

CallbackList::Bucket& CallbackList::BucketFor(int order) {
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), order,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != order) it = buckets_.insert(it, Bucket{order, {}, 0});
    return *it;
}

void CallbackList::Add(Component& c, int order, std::uint32_t& slot) {
    Bucket& b = BucketFor(order);
    slot = static_cast<std::uint32_t>(b.items.size());
    b.items.push_back(&c);
}

void CallbackList::Remove(int order, std::uint32_t& slot) {
    if (slot == kNoSlot) return;
    Bucket& b = BucketFor(order);
    b.items[slot] = nullptr;
    ++b.holes;
    holes_ = true;
    slot = kNoSlot;
}

void CallbackList::Compact(int kind) {
    if (!holes_) return;
    for (Bucket& b : buckets_) {
        if (b.holes == 0) continue;
        std::size_t j = 0;
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            if (Component* c = b.items[i]) {
                b.items[j] = c;
                c->listSlot_[kind] = static_cast<std::uint32_t>(j);
                ++j;
            }
        }
        b.items.resize(j);
        b.holes = 0;
    }
    holes_ = false;
}

void CallbackList::Snapshot(std::vector<Component*>& out) const {
    out.clear();
    for (const Bucket& b : buckets_)
        for (Component* c : b.items)
            if (c) out.push_back(c);
}

std::size_t CallbackList::Size() const noexcept {
    std::size_t n = 0;
    for (const Bucket& b : buckets_) n += b.items.size() - b.holes;
    return n;
}

// ---- Lifecycle

Lifecycle::Lifecycle()
    : active_(std::make_unique<Scene>("Untitled", "", -1)),
      survivors_(std::make_unique<Scene>("DontDestroyOnLoad", "", -1)),
      assets_(std::make_unique<Scene>("Assets", "", -1)) {
    active_->running_ = true;
    survivors_->running_ = true;
}

Lifecycle::~Lifecycle() {
    ShutdownAll();
}

Lifecycle& Lifecycle::Get() {
    return Engine::Get().GetLifecycle();
}

void Lifecycle::AddToScene(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    go.sceneIndex_ = scene.objects_.size();
    scene.objects_.emplace_back(&go);
}

void Lifecycle::RemoveFromScene(GameObject& go) {
    Scene& s = *go.scene_;
    (void)s.objects_[go.sceneIndex_].release();
    ++s.holes_;
    go.scene_ = nullptr;
}

GameObject& Lifecycle::CreateObject(Scene& scene, std::string name, const ComponentType* transformType) {
    const ComponentType& tt = transformType ? *transformType : TypeOf<Transform>();
    if (!tt.IsTransform() || !tt.CanCreate())
        throw std::invalid_argument("component type '" + tt.Name() + "' cannot serve as a transform");
    std::unique_ptr<Component> t = tt.Create();
    auto* go = new GameObject(std::move(name));
    go->transform_ = static_cast<Transform*>(t.get());
    go->AttachComponent(std::move(t));
    AddToScene(*go, scene);
    if (scene.running_) WakeComponent(*go->transform_);
    return *go;
}

Component& Lifecycle::AddComponent(GameObject& go, const ComponentType& type) {
    if (type.IsTransform())
        throw std::invalid_argument("object '" + go.name_ + "' already has a transform; cannot add '" +
                                    type.Name() + "'");
    if (!type.CanCreate())
        throw std::invalid_argument("component type '" + type.Name() +
                                    "' cannot be created (abstract or no default "
                                    "constructor)");
    std::unique_ptr<Component> c = type.Create();
    Component& ref = *c;
    go.AttachComponent(std::move(c));
    if (go.scene_->running_ && go.activeInHierarchy_ && !go.doomed_) WakeComponent(ref);
    return ref;
}

void Lifecycle::Invoke(Component& c, Callback cb, bool arg) {
    try {
        switch (cb) {
            case Callback::Awake:
                c.Awake();
                break;
            case Callback::OnEnable:
                c.OnEnable();
                break;
            case Callback::OnDisable:
                c.OnDisable();
                break;
            case Callback::Start:
                c.Start();
                break;
            case Callback::Update:
                c.Update();
                break;
            case Callback::FixedUpdate:
                c.FixedUpdate();
                break;
            case Callback::LateUpdate:
                c.LateUpdate();
                break;
            case Callback::OnDestroy:
                c.OnDestroy();
                break;
            case Callback::OnApplicationFocus:
                c.OnApplicationFocus(arg);
                break;
            case Callback::OnApplicationPause:
                c.OnApplicationPause(arg);
                break;
            case Callback::OnApplicationQuit:
                c.OnApplicationQuit();
                break;
        }
    } catch (const std::exception& e) {
        ReportException(c, cb, e.what());
    } catch (...) {
        ReportException(c, cb, nullptr);
    }
}

void Lifecycle::RegisterLists(Component& c) {
    const ComponentType& t = *c.type_;
    for (int k = 0; k < kListKinds; ++k)
        if (t.Overrides(kListCallback[k])) lists_[k].Add(c, t.ExecutionOrder(), c.listSlot_[k]);
}

void Lifecycle::UnregisterLists(Component& c) {
    const int order = c.type_->ExecutionOrder();
    for (int k = 0; k < kListKinds; ++k) lists_[k].Remove(order, c.listSlot_[k]);
    if (c.startSlot_ != kNoSlot) {
        pendingStarts_[c.startSlot_] = nullptr;
        c.startSlot_ = kNoSlot;
    }
}

void Lifecycle::WakeComponent(Component& c) {
    if (c.awoken_ || c.doomed_) return;
    c.awoken_ = true;
    c.wakeSequence_ = ++wakeSequence_;
    RegisterLists(c);
    if (c.type_->Overrides(Callback::Awake)) Invoke(c, Callback::Awake);
    EnableComponent(c);
}

void Lifecycle::EnableComponent(Component& c) {
    if (c.enableCalled_ || !c.enabled_ || !c.awoken_ || c.doomed_ || !c.gameObject_->activeInHierarchy_ ||
        !c.gameObject_->scene_->running_)
        return;
    c.enableCalled_ = true;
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
    for (GameObject* go : objects)
        for (const auto& c : go->components_)
            if (!c->awoken_ || !c->enableCalled_) comps.push_back(c.get());
    SortByOrder(comps);
    for (Component* c : comps) {
        const GameObject& go = *c->gameObject_;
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

void Lifecycle::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    // Level by level: parents before children, siblings in order; no recursion, so deep chains are fine.
    const std::size_t start = out.size();
    out.push_back(&root);
    for (std::size_t i = start; i < out.size(); ++i) {
        for (Transform* child : out[i]->transform_->children_) out.push_back(child->gameObject_);
    }
}

void Lifecycle::UpdateHierarchyActive(GameObject& root, bool parentActive) {
    const bool now = root.activeSelf_ && parentActive;
    if (now == root.activeInHierarchy_) return;
    auto changedLease = objectScratch_.Acquire();
    auto& changed = changedLease.Items();
    changed.push_back(&root);
    root.activeInHierarchy_ = now;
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
                    if (!g->activeInHierarchy_) DisableComponent(c);
                }
        }
    }
}

void Lifecycle::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    const Transform* p = go.transform_->parent_;
    UpdateHierarchyActive(go, p ? p->gameObject_->activeInHierarchy_ : true);
}

void Lifecycle::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (!c.awoken_) return;
    if (enabled)
        EnableComponent(c);
    else
        DisableComponent(c);
}

void Lifecycle::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.parent_) return;
    if (parent && parent->IsChildOf(child))
        throw std::invalid_argument("cannot make '" + child.GetName() + "' a child of its own descendant '" +
                                    parent->GetName() + "'");
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    if (worldPositionStays) {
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
        for (int i = 0; i < 3; ++i) ws[i] = ps[i] != 0.0f ? ws[i] / ps[i] : ws[i];
        child.SetLocalScale(ws);
    }
    GameObject& go = *child.gameObject_;
    if (parent && parent->gameObject_->scene_ != go.scene_) MoveToScene(go, *parent->gameObject_->scene_);
    UpdateHierarchyActive(go, parent ? parent->gameObject_->activeInHierarchy_ : true);
}

void Lifecycle::MoveToScene(GameObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    Scene* from = root.scene_;
    const bool wake = scene.running_ && !from->running_;
    const bool sleep = from->running_ && !scene.running_;
    auto objsLease = objectScratch_.Acquire();
    auto& objs = objsLease.Items();
    CollectSubtree(root, objs);
    for (GameObject* g : objs) {
        RemoveFromScene(*g);
        AddToScene(*g, scene);
    }
    from->Compact();
    if (sleep)  // into a scene that does not run (a template's): no more callbacks until it runs again
        for (GameObject* g : objs)
            for (const auto& c : g->components_) DisableComponent(*c);
    if (wake) {
        auto activeLease = objectScratch_.Acquire();
        auto& active = activeLease.Items();
        for (GameObject* g : objs)
            if (g->activeInHierarchy_) active.push_back(g);
        WakeObjects(active);
    }
}

// ---- cloning

struct CloneMap final : CloneContext {
    std::uint64_t epoch;
    const std::vector<GameObject*>& copies;
    CloneMap(std::uint64_t e, const std::vector<GameObject*>& c) : epoch(e), copies(c) {}
    Object* Remap(Object* original) const override;
};

GameObject& Lifecycle::Clone(const GameObject& originalRoot, Scene& scene, Transform* parent,
                             const glm::vec3* position, const glm::quat* rotation, bool worldSpace) {
    auto originalsLease = objectScratch_.Acquire();
    std::vector<GameObject*>& originals = originalsLease.Items();
    CollectSubtree(const_cast<GameObject&>(originalRoot), originals);
    for (GameObject* o : originals)
        for (const auto& c : o->components_)
            if (!c->type_->CanCreate())
                throw std::invalid_argument("cannot clone '" + originalRoot.name_ + "': component type '" +
                                            c->type_->Name() + "' cannot be created");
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
        if (i > 0) {
            GameObject& pc = *copies[o.transform_->parent_->gameObject_->cloneIndex_];
            g->transform_->parent_ = pc.transform_;
            pc.transform_->children_.push_back(g->transform_);  // reserved when pc was made
        }
    }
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
    unfinished.copies = nullptr;

    GameObject& root = *copies[0];
    const Transform& ot = *originalRoot.transform_;
    if (parent) {
        const glm::vec3 wp = ot.GetPosition();
        const glm::quat wr = ot.GetRotation();
        parent->AttachChild(*root.transform_, parent->children_.size());
        if (worldSpace) root.transform_->SetPositionAndRotation(wp, wr);
    } else if (ot.parent_) {
        root.transform_->SetPositionAndRotation(ot.GetPosition(), ot.GetRotation());
    }
    if (position && rotation) root.transform_->SetPositionAndRotation(*position, *rotation);
    const bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        GameObject& g = *copies[i];
        const bool pa = i == 0 ? parentActive : g.transform_->parent_->gameObject_->activeInHierarchy_;
        g.activeInHierarchy_ = g.activeSelf_ && pa;
    }
    if (scene.running_) {
        auto activeLease = objectScratch_.Acquire();
        std::vector<GameObject*>& active = activeLease.Items();
        for (GameObject* g : copies)
            if (g->activeInHierarchy_) active.push_back(g);
        WakeObjects(active);
    }
    return root;
}

Object* CloneMap::Remap(Object* original) const {
    if (original->IsGameObject()) {
        auto* go = static_cast<GameObject*>(original);
        return go->cloneEpoch_ == epoch ? copies[go->cloneIndex_] : original;
    }
    auto* c = static_cast<Component*>(original);
    const GameObject& go = c->GetGameObject();
    if (go.cloneEpoch_ != epoch) return original;
    GameObject& copy = *copies[go.cloneIndex_];
    for (std::size_t k = 0; k < go.ComponentCount(); ++k)
        if (&go.GetComponentAt(k) == c) return &copy.GetComponentAt(k);
    return original;
}

// ---- destruction

void Lifecycle::RequestDestroy(Object& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

void Lifecycle::FlushDestroyed() {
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
            requests.swap(destroyQueue_);
            destroyQueue_.clear();
            round.clear();
            for (Object* o : requests) {
                if (o->isGameObject_) {
                    auto* go = static_cast<GameObject*>(o);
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
        if (go.doomed_) continue;
        UnregisterLists(*c);
        auto it = std::find_if(go.components_.begin(), go.components_.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        if (it != go.components_.end()) go.components_.erase(it);
    }
    for (GameObject* g : doomedObjects_) {
        for (const auto& c : g->components_) UnregisterLists(*c);
        Transform* p = g->transform_->parent_;
        if (p && !p->gameObject_->doomed_) p->DetachChild(*g->transform_);
    }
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
        ++s->holes_;
        s->objects_[g->sceneIndex_].reset();
    }
    for (Scene* s : touched)
        if (s) s->Compact();
    for (int k = 0; k < kListKinds; ++k) lists_[k].Compact(k);
    if (!pendingStarts_.empty()) {
        std::size_t j = 0;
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

void Lifecycle::DiscardScene(Scene& scene) {
    std::erase_if(destroyQueue_, [&scene](Object* o) {
        const GameObject* go =
            o->isGameObject_ ? static_cast<GameObject*>(o) : &static_cast<Component*>(o)->GetGameObject();
        return go->scene_ == &scene;
    });
    for (const auto& o : scene.objects_)
        if (o) {
            for (const auto& c : o->components_) UnregisterLists(*c);
            Transform* p = o->transform_->parent_;
            if (p && p->gameObject_->scene_ != &scene) p->DetachChild(*o->transform_);
        }
    scene.objects_.clear();
    scene.holes_ = 0;
    for (int k = 0; k < kListKinds; ++k) lists_[k].Compact(k);
}

void Lifecycle::ReplaceActiveScene(std::unique_ptr<Scene> next) {
    Scene& old = *active_;
    for (int attempt = 0; attempt < 4 && old.ObjectCount() > 0; ++attempt) {
        for (const auto& o : old.objects_)
            if (o) RequestDestroy(*o);
        FlushDestroyed();
    }
    if (old.ObjectCount() > 0) {
        Log::Warning("[SceneManager] objects kept being created while '{}' unloaded; freeing them",
                     old.GetName());
        DiscardScene(old);
    }
    active_ = std::move(next);
    active_->running_ = true;
    WakeScene(*active_);
}

void Lifecycle::ShutdownAll() {
    for (Scene* s : {active_.get(), survivors_.get()}) {
        if (!s) continue;
        for (int attempt = 0; attempt < 4 && s->ObjectCount() > 0; ++attempt) {
            for (const auto& o : s->objects_)
                if (o) RequestDestroy(*o);
            FlushDestroyed();
        }
        DiscardScene(*s);
    }
    if (assets_) DiscardScene(*assets_);
}

// ---- dispatch

void Lifecycle::RunStarts() {
    auto batchLease = componentScratch_.Acquire();
    auto& batch = batchLease.Items();
    while (!pendingStarts_.empty()) {
        batch.clear();
        for (Component* c : pendingStarts_)
            if (c) {
                c->startSlot_ = kNoSlot;
                batch.push_back(c);
            }
        pendingStarts_.clear();
        std::sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            const int oa = a->GetType().ExecutionOrder(), ob = b->GetType().ExecutionOrder();
            return oa != ob ? oa < ob : a->wakeSequence_ < b->wakeSequence_;
        });
        for (Component* c : batch) {
            if (c->started_ || !c->enableCalled_ || c->doomed_) continue;
            c->started_ = true;
            if (c->type_->Overrides(Callback::Start)) Invoke(*c, Callback::Start);
        }
    }
}

void Lifecycle::ReportException(Component& c, Callback cb, const char* what) {
    Log::Exception("[Engine] {} in {} of object '{}' (id {}): {}", CallbackName(cb), c.GetType().Name(),
                   c.GetGameObject().GetName(), c.GetGameObject().GetInstanceID(),
                   what ? what : "unknown exception");
}

// The per-frame lists call the callback directly (no dispatch switch); the try costs nothing until a throw.
template <void (Component::*Method)(), Callback Cb>
void Lifecycle::RunListOf(ListKind kind) {
    auto batchLease = componentScratch_.Acquire();
    auto& batch = batchLease.Items();
    lists_[static_cast<int>(kind)].Snapshot(batch);
    for (Component* c : batch) {
        // Destroyed components were disabled before they went, so enableCalled_ covers them.
        if (!(c->started_ && c->enableCalled_)) continue;
        try {
            (c->*Method)();
        } catch (const std::exception& e) {
            ReportException(*c, Cb, e.what());
        } catch (...) {
            ReportException(*c, Cb, nullptr);
        }
    }
}

void Lifecycle::RunList(ListKind kind) {
    switch (kind) {
        case ListKind::FixedUpdate:
            RunListOf<&Component::FixedUpdate, Callback::FixedUpdate>(kind);
            break;
        case ListKind::Update:
            RunListOf<&Component::Update, Callback::Update>(kind);
            break;
        case ListKind::LateUpdate:
            RunListOf<&Component::LateUpdate, Callback::LateUpdate>(kind);
            break;
        default:
            Broadcast(kind, false);
            break;
    }
}

void Lifecycle::Broadcast(ListKind kind, bool value) {
    auto batchLease = componentScratch_.Acquire();
    auto& batch = batchLease.Items();
    lists_[static_cast<int>(kind)].Snapshot(batch);
    const Callback cb = kListCallback[static_cast<int>(kind)];
    for (Component* c : batch)
        if (c->awoken_ && !c->doomed_ && c->gameObject_->activeInHierarchy_ &&
            c->gameObject_->scene_->running_)
            Invoke(*c, cb, value);
}

}  // namespace engine
