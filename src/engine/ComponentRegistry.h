#pragma once

// The component registry: each type's scene-file name, execution order, callbacks, fields and factory.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldTable.h"
#include "engine/Transform.h"

namespace engine {

class Transform;
class ComponentType;
template <class T>
class ComponentTypeBuilder;
template <class T>
ComponentTypeBuilder<T> RegisterComponent(std::string name);

// One registered component type: its name in scene files, execution order, which callbacks it overrides,
// its field table and its factory.
class ComponentType {
public:
    const std::string& Name() const noexcept { return name_; }
    std::type_index Type() const noexcept { return type_; }
    int ExecutionOrder() const noexcept { return executionOrder_; }
    bool Overrides(Callback c) const noexcept { return (callbackMask_ >> static_cast<int>(c)) & 1u; }
    bool IsTransform() const noexcept { return isTransform_; }
    bool CanCreate() const noexcept { return create_ != nullptr; }
    std::unique_ptr<Component> Create() const;
    const FieldTableBase& Fields() const noexcept { return *fields_; }
    // One field by name, for tools (developer console, cheats): reads as JSON, writes from JSON. SetField
    // throws std::out_of_range for an unknown field and LoadError (pointer "/<field>") for a value of the
    // wrong shape; object references cannot be set this way.
    Json GetField(const Component& c, std::string_view field) const;
    void SetField(Component& c, std::string_view field, const Json& value) const;
    // The component as the owner pointer its field table expects.
    void* FieldOwner(Component& c) const { return toOwner_(&c); }
    const void* FieldOwner(const Component& c) const { return toOwner_(const_cast<Component*>(&c)); }

private:
    template <class T>
    friend class ComponentTypeBuilder;
    template <class T>
    friend ComponentTypeBuilder<T> RegisterComponent(std::string name);
    friend class ComponentRegistry;

    ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    std::string name_;
    std::type_index type_;
    int executionOrder_ = 0;
    std::uint32_t callbackMask_ = 0;
    bool isTransform_ = false;
    Component* (*create_)() = nullptr;
    void* (*toOwner_)(Component*) = nullptr;
    std::unique_ptr<FieldTableBase> fields_;
};

// Process-wide list of component types. Registration is explicit (each library has a Register...Components
// function called at start-up) and idempotent.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const std::vector<const ComponentType*>& Types() const noexcept { return ordered_; }

    // Adds a type or returns the one already registered for the same C++ type; throws std::invalid_argument
    // when the name is taken by another type or the type is registered under another name.
    ComponentType& Add(std::string name, std::type_index type, bool& created);

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::vector<const ComponentType*> ordered_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

namespace detail {
template <class T>
inline const ComponentType* typeSlot = nullptr;

template <class T, class = void>
struct DeclaredOrder : std::integral_constant<int, 0> {};
template <class T>
struct DeclaredOrder<T, std::void_t<decltype(T::kExecutionOrder)>>
    : std::integral_constant<int, T::kExecutionOrder> {};

// A callback counts as overridden when T (or a base between T and Component) declares it.
template <class T>
constexpr std::uint32_t CallbackMask() {
    std::uint32_t m = 0;
    auto bit = [&m](bool overridden, Callback c) {
        if (overridden) m |= 1u << static_cast<int>(c);
    };
    bit(!std::is_same_v<decltype(&T::Awake), void (Component::*)()>, Callback::Awake);
    bit(!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>, Callback::OnEnable);
    bit(!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>, Callback::OnDisable);
    bit(!std::is_same_v<decltype(&T::Start), void (Component::*)()>, Callback::Start);
    bit(!std::is_same_v<decltype(&T::Update), void (Component::*)()>, Callback::Update);
    bit(!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>, Callback::FixedUpdate);
    bit(!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>, Callback::LateUpdate);
    bit(!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>, Callback::OnDestroy);
    bit(!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>,
        Callback::OnApplicationFocus);
    bit(!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>,
        Callback::OnApplicationPause);
    bit(!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>, Callback::OnApplicationQuit);
    return m;
}

std::string DemangledName(const std::type_info& info);

// The local pose fields every transform type has, so a subclass's scene entries may set them too.
template <class T>
void AddTransformFields(FieldTable<T>& t) {
    t.template AddProperty<glm::vec3>(
        "position", [](const T& x) { return x.GetLocalPosition(); },
        [](T& x, const glm::vec3& v) { x.SetLocalPosition(v); });
    t.template AddProperty<glm::quat>(
        "rotation", [](const T& x) { return x.GetLocalRotation(); },
        [](T& x, const glm::quat& v) { x.SetLocalRotation(v); });
    t.template AddProperty<glm::vec3>(
        "euler", [](const T& x) { return x.GetLocalEulerAngles(); },
        [](T& x, const glm::vec3& v) { x.SetLocalEulerAngles(v); }, kFieldAlias);
    t.template AddProperty<glm::vec3>(
        "scale", [](const T& x) { return x.GetLocalScale(); },
        [](T& x, const glm::vec3& v) { x.SetLocalScale(v); });
}
}  // namespace detail

// Fluent registration of component type T:
//   engine::RegisterComponent<Rigidbody>("Rigidbody").ExecutionOrder(-100).Field("mass", &Rigidbody::mass);
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    ComponentTypeBuilder& ExecutionOrder(int order) {
        type_.executionOrder_ = order;
        return *this;
    }
    template <class M, class B>
    ComponentTypeBuilder& Field(std::string name, M B::*member, std::uint32_t flags = kFieldNone) {
        Table().Add(std::move(name), member, flags);
        return *this;
    }
    template <class M>
    ComponentTypeBuilder& Property(std::string name, M (*get)(const T&), void (*set)(T&, const M&),
                                   std::uint32_t flags = kFieldNone) {
        Table().AddProperty(std::move(name), get, set, flags);
        return *this;
    }
    FieldTable<T>& Table() { return static_cast<FieldTable<T>&>(*type_.fields_); }
    const ComponentType& Type() const { return type_; }
    operator const ComponentType&() const { return type_; }

private:
    ComponentType& type_;
};

template <class T>
ComponentTypeBuilder<T> RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "component types derive from engine::Component");
    bool created = false;
    ComponentType& type =
        ComponentRegistry::Instance().Add(std::move(name), std::type_index(typeid(T)), created);
    if (created) {
        auto table = std::make_unique<FieldTable<T>>();
        if constexpr (std::is_base_of_v<Transform, T>) detail::AddTransformFields(*table);
        type.fields_ = std::move(table);
        type.executionOrder_ = detail::DeclaredOrder<T>::value;
        type.callbackMask_ = detail::CallbackMask<T>();
        type.isTransform_ = std::is_base_of_v<Transform, T>;
        type.toOwner_ = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            type.create_ = []() -> Component* { return new T(); };
        detail::typeSlot<T> = &type;
    }
    return ComponentTypeBuilder<T>(type);
}

// The registered type of T, registering it under its C++ name (no fields) when nobody did.
template <class T>
const ComponentType& TypeOf() {
    if (const ComponentType* t = detail::typeSlot<T>) return *t;
    return RegisterComponent<T>(detail::DemangledName(typeid(T))).Type();
}

}  // namespace engine
