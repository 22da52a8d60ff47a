#pragma once

// SerializedComponent<T>: the edited scene component that yields one ECS component when its object is bound.

#include <string>
#include <utility>

#include "ecs/Archetype.h"
#include "ecs/ComponentInfo.h"
#include "ecs/ComponentPool.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace kel {

// Editor markers. ComponentForceExpandAttribute asks an inspector to draw an edited `component` unfolded;
// SerializedComponentAttribute may mark a component record. Nothing at run time reads either.
struct ComponentForceExpandAttribute {};
struct SerializedComponentAttribute {};

// An edited component: a scene component that produces one ECS component value when its object is bound.
// (The non-generic base of SerializedComponent<T>; C++ cannot give both the same name.)
class SerializedComponentBase : public engine::Component {
public:
    // The id of the ECS component type it produces.
    virtual int GetId() const = 0;
    // Writes the produced value into row archetypeIdx of the archetype's storage for that type.
    virtual void SetValue(Archetype& archetype, int archetypeIdx) = 0;
};

// Holds the edited value `component` of ECS component type T. Subclasses override GetComponent() to compute
// what cannot be edited (entity references, hashes, values captured from the scene).
template <class T>
class SerializedComponent : public SerializedComponentBase {
public:
    T component{};

    int GetId() const override { return ComponentInfo<T>::Id(); }

    // Called once per binding, after every entity of the batch exists and before the entity's constructors
    // run. The storage's assign hook, when there is one, stores the value.
    void SetValue(Archetype& archetype, int archetypeIdx) override {
        archetype.GetComponentPool<T>()->SetNewComponent(archetypeIdx, GetComponent());
    }

    virtual T GetComponent() { return component; }
};

// Registers an edited class under its scene-file name with its `component` field; chain further fields.
template <class S>
engine::ComponentTypeBuilder<S> RegisterSerialized(std::string name) {
    auto builder = engine::RegisterComponent<S>(std::move(name));
    builder.Field("component", &S::component);
    return builder;
}

}  // namespace kel
