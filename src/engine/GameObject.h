#pragma once

// GameObject: a scene object with its components, tag, layer and activation.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

namespace detail {
// A component as a T, or nullptr. A final component class is matched on its exact type, one type_info
// comparison instead of dynamic_cast's walk up the class tree of every component passed on the way.
template <class T>
T* AsComponent(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

// A scene object: name, tag, layer, own and inherited active flag, a transform and components. Owned by its
// scene (or by the objects that survive scene loads); reach it across frames through Ref<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new, active object at the root of the active scene. Needs a running Engine.
    static GameObject& Create(std::string name = "GameObject");
    // The same with a transform of a registered Transform subclass (e.g. a rectangle transform).
    static GameObject& Create(std::string name, const ComponentType& transformType);

    // Searches of the active scene and the surviving objects; active objects only.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    const std::string& GetName() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetTag() const noexcept;
    // Throws std::invalid_argument for a tag that the project settings do not define.
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const noexcept { return GetTag() == tag; }
    int GetLayer() const noexcept { return layer_; }
    void SetLayer(int layer);  // 0..31, std::out_of_range otherwise

    bool ActiveSelf() const noexcept { return activeSelf_; }
    bool ActiveInHierarchy() const noexcept { return activeInHierarchy_; }
    // Activating wakes components that have not woken yet, then enables them; deactivating disables them.
    void SetActive(bool active);

    Transform& GetTransform() const noexcept { return *transform_; }
    Scene* GetScene() const noexcept { return scene_; }

    // Adds a component; on an active object of a running scene it wakes and is enabled before this returns.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeOf<T>()));
    }
    Component& AddComponent(const ComponentType& type);

    // Look-ups in component order (the transform first, then in order of addition).
    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const ComponentType& type) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;  // clears out first
    // Depth first, this object first; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object, then its parent, up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const;

    std::size_t ComponentCount() const noexcept { return components_.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components_.at(index); }

private:
    friend class Lifecycle;
    friend class Transform;
    friend class Scene;
    friend struct CloneMap;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> c);

    std::string name_;
    const std::string* tag_ = nullptr;  // interned in the project settings
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // own flag and every ancestor's; components wake only in running scenes
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::size_t sceneIndex_ = 0;
    std::uint64_t cloneEpoch_ = 0;  // marks an original while it is being cloned
    std::uint32_t cloneIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::AsComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_)
        if (auto* t = detail::AsComponent<T>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    struct Walk {
        static void Run(const GameObject& go, std::vector<T*>& o, bool inactive) {
            if (!inactive && !go.activeInHierarchy_) return;
            for (const auto& c : go.components_)
                if (auto* t = detail::AsComponent<T>(c.get())) o.push_back(t);
            for (Transform* child : go.transform_->Children()) Run(child->GetGameObject(), o, inactive);
        }
    };
    Walk::Run(*this, out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t != nullptr; t = t->GetParent()) {
        const GameObject& go = t->GetGameObject();
        if (!includeInactive && !go.activeInHierarchy_) continue;
        if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInParent(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    for (const Transform* t = transform_; t != nullptr; t = t->GetParent()) {
        const GameObject& go = t->GetGameObject();
        if (!includeInactive && !go.activeInHierarchy_) continue;
        for (const auto& c : go.components_)
            if (auto* x = detail::AsComponent<T>(c.get())) out.push_back(x);
    }
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

// Copies a template object (its whole hierarchy and component fields; handles inside the copy point into
// the copy) into the active scene, or under parent. Every active object of the copy wakes before it returns.
GameObject& Instantiate(const GameObject& original);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation);
GameObject& Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace = false);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent);

// Destruction takes effect at the end of the frame (children included); asking again is harmless.
void Destroy(GameObject& object);
void Destroy(Component& component);  // the transform cannot be destroyed on its own (logged, ignored)
// Keeps an object's whole hierarchy across scene loads.
void DontDestroyOnLoad(GameObject& object);

// All components of type T on active objects of the active scene and the survivors, in scene order.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

namespace detail {
// Visits every object of the active scene and the survivors, in order; stops when visit returns true.
void VisitAllObjects(bool (*visit)(GameObject&, void*), void* user);
}  // namespace detail

template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    out.clear();
    struct Ctx {
        std::vector<T*>* out;
        bool inactive;
    } ctx{&out, includeInactive};
    detail::VisitAllObjects(
        [](GameObject& go, void* u) {
            auto& c = *static_cast<Ctx*>(u);
            if (!c.inactive && !go.ActiveInHierarchy()) return false;
            for (std::size_t i = 0; i < go.ComponentCount(); ++i)
                if (auto* t = detail::AsComponent<T>(&go.GetComponentAt(i))) c.out->push_back(t);
            return false;
        },
        &ctx);
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    struct Ctx {
        T* found;
        bool inactive;
    } ctx{nullptr, includeInactive};
    detail::VisitAllObjects(
        [](GameObject& go, void* u) {
            auto& c = *static_cast<Ctx*>(u);
            if (!c.inactive && !go.ActiveInHierarchy()) return false;
            c.found = go.GetComponent<T>();
            return c.found != nullptr;
        },
        &ctx);
    return ctx.found;
}

}  // namespace engine
