/*
 * Gives game code its entry points for scene objects and forwards whatever changes an object's
 * lifetime or activation to the running Engine's Lifecycle. What stays local is tag and layer
 * validation, component look-up and the searches. The searches share one visitor, which walks the
 * active scene and then the survivors, passing a small context struct through a void pointer.
 * Creating and cloning pick the target scene here before handing over.
 */
#include "engine/GameObject.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"

namespace engine {

// Leaves transform_ and scene_ null; Lifecycle::CreateObject fills both before it returns the
// object.
GameObject::GameObject(std::string name) : Object(true), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    Lifecycle& l = Lifecycle::Instance();
    return l.CreateObject(l.ActiveScene(), std::move(name), nullptr);
}

GameObject& GameObject::Create(std::string name, const ComponentType& transformType) {
    Lifecycle& l = Lifecycle::Instance();
    return l.CreateObject(l.ActiveScene(), std::move(name), &transformType);
}

// Takes ownership and sets the back pointers, but wakes nothing; the caller does that. transform_
// must be set beforehand, even when c is the transform itself, because its value is copied into
// the component.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    c->transform_ = transform_;
    components_.push_back(std::move(c));
}

const std::string& GameObject::GetTag() const noexcept {
    // A null tag_ means untagged, so a new object needs no look-up.
    return tag_ ? *tag_ : ProjectSettings::Instance().Untagged();
}

void GameObject::SetTag(std::string_view tag) {
    // Only the pointer is kept, so the string must stay in place in the settings. An unknown tag
    // throws before the assignment and the old tag remains.
    const std::string* t = ProjectSettings::Instance().FindTag(tag);
    if (!t)
        throw std::invalid_argument(
            "GameObject::SetTag: expected a tag defined in the project settings, got '" + std::string(tag) +
            "'");
    tag_ = t;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= ProjectSettings::kLayerCount)
        throw std::out_of_range("GameObject::SetLayer: expected a layer in 0..31, got " +
                                std::to_string(layer));
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Without an Engine there is no Lifecycle to run callbacks, so only the object's own flag
    // changes; activeInHierarchy_ is left as it was.
    if (Engine::TryInstance() == nullptr) {
        activeSelf_ = active;
        return;
    }
    Lifecycle::Instance().SetActive(*this, active);
}

Component& GameObject::AddComponent(const ComponentType& type) {
    return Lifecycle::Instance().AddComponent(*this, type);
}

Component* GameObject::GetComponent(const ComponentType& type) const {
    // Compares descriptors by address, so a component of a derived type does not match its base's
    // descriptor here, whereas the template overload finds it for a class that is not final.
    for (const auto& c : components_)
        if (&c->GetType() == &type) return c.get();
    return nullptr;
}

namespace detail {
void VisitAllObjects(bool (*visit)(GameObject&, void*), void* user) {
    Lifecycle& l = Lifecycle::Instance();
    // The Lifecycle's assets scene is left out, so searches never return objects kept there.
    for (Scene* s : {&l.ActiveScene(), &l.Survivors()}) {
        bool stop = false;
        s->ForEachObject([&](GameObject& go) {
            // The callback returns nothing and cannot end the walk, so after a hit the remaining
            // objects are passed over.
            if (!stop) stop = visit(go, user);
        });
        if (stop) return;
    }
}
}  // namespace detail

GameObject* GameObject::Find(std::string_view name) {
    struct Ctx {
        std::string_view name;
        GameObject* found = nullptr;
    } ctx{name};
    detail::VisitAllObjects(
        [](GameObject& go, void* u) {
            auto& c = *static_cast<Ctx*>(u);
            if (go.ActiveInHierarchy() && go.GetName() == c.name) c.found = &go;
            return c.found != nullptr;
        },
        &ctx);
    return ctx.found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    struct Ctx {
        std::string_view tag;
        GameObject* found = nullptr;
    } ctx{tag};
    detail::VisitAllObjects(
        [](GameObject& go, void* u) {
            auto& c = *static_cast<Ctx*>(u);
            if (go.ActiveInHierarchy() && go.CompareTag(c.tag)) c.found = &go;
            return c.found != nullptr;
        },
        &ctx);
    return ctx.found;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    out.clear();
    struct Ctx {
        std::string_view tag;
        std::vector<GameObject*>* out;
    } ctx{tag, &out};
    detail::VisitAllObjects(
        [](GameObject& go, void* u) {
            auto& c = *static_cast<Ctx*>(u);
            if (go.ActiveInHierarchy() && go.CompareTag(c.tag)) c.out->push_back(&go);
            // Returning false keeps the visit going, so matches from both scenes are gathered.
            return false;
        },
        &ctx);
}

GameObject& Instantiate(const GameObject& original) {
    Lifecycle& l = Lifecycle::Instance();
    return l.Clone(original, l.ActiveScene(), nullptr, nullptr, nullptr, false);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation) {
    Lifecycle& l = Lifecycle::Instance();
    return l.Clone(original, l.ActiveScene(), nullptr, &position, &rotation, false);
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    Lifecycle& l = Lifecycle::Instance();
    // A copy under a parent has to live in the parent's scene, which may be the survivors rather
    // than the active one.
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : l.ActiveScene();
    return l.Clone(original, scene, parent, nullptr, nullptr, instantiateInWorldSpace);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Lifecycle& l = Lifecycle::Instance();
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : l.ActiveScene();
    return l.Clone(original, scene, parent, &position, &rotation, false);
}

void Destroy(GameObject& object) {
    Lifecycle::Instance().RequestDestroy(object);
}

void Destroy(Component& component) {
    // Every object relies on its transform for hierarchy and look-ups, so the request is refused
    // before it reaches the queue.
    if (component.GetType().IsTransform()) {
        Log::Error("[Engine] the transform of '{}' cannot be destroyed on its own; destroy the object",
                   component.GetGameObject().GetName());
        return;
    }
    Lifecycle::Instance().RequestDestroy(component);
}

void DontDestroyOnLoad(GameObject& object) {
    Lifecycle& l = Lifecycle::Instance();
    // Works on the root, so passing a child moves its ancestors and siblings too; a hierarchy is
    // never split between two scenes.
    GameObject& root = object.GetTransform().GetRoot().GetGameObject();
    if (root.GetScene() == &l.Survivors()) return;
    l.MoveToScene(root, l.Survivors());
}

}  // namespace engine
