#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "ecs/ComponentInfo.h"
#include "ecs/ComponentPool.h"
#include "ecs/IComponent.h"
#include "ecs/TypeName.h"

namespace kel {

using ComponentPoolFactory = std::unique_ptr<IComponentPool> (*)();

// One entry of the explicit component list: the type, its short name, how to make its empty pool, and
// where its id lives.
struct ComponentTypeEntry {
    std::type_index type;
    std::string name;
    ComponentPoolFactory createPool;
    int* infoId;
};

// The ordered list of every component type. There is no discovery at run time: the program registers its
// types explicitly (ComponentIdManager::Register) before the first world; the list order gives the ids.
class TypeManager {
public:
    static std::vector<ComponentTypeEntry> components;

    static const std::vector<ComponentTypeEntry>& GetComponentTypes() { return components; }
    static void Init() {}
};

class ComponentIdManager {
public:
    static int numberOfComponents;  // -1 until initialised, then N + 1
    static std::vector<ComponentTypeEntry> idToType;
    static std::vector<ComponentPoolFactory> idToCompPoolType;
    // Where the "Number of Components:" line goes; writes to std::clog unless replaced.
    static std::function<void(std::string_view)> logSink;

    // Appends component types to the list, in the given order. Allowed only before the registry is first
    // initialised (before the first world or bit set); a type may be registered once.
    template <class... Ts>
    static void Register() {
        (RegisterOne<Ts>(), ...);
    }

    static void Init();
    static int NumberOfComponents();
    static std::type_index GetComponentType(int componentId);
    static ComponentPoolFactory GetComponentPoolType(int componentId);
    static const std::string& GetComponentName(int componentId);
    static std::string GetComponentNames(std::span<const int> componentIds);
    static void Reset();

private:
    template <class T>
    static void RegisterOne() {
        static_assert(ComponentType<T>, "components are default-constructible, copyable value records");
        AddEntry(ComponentTypeEntry{typeid(T), TypeName<T>(), &CreatePool<T>, &ComponentInfo<T>::id});
    }
    template <class T>
    static std::unique_ptr<IComponentPool> CreatePool() {
        return std::make_unique<ComponentPool<T>>();
    }
    static void AddEntry(ComponentTypeEntry entry);
    static const ComponentTypeEntry& Entry(int componentId);
};

// Registers the types of a list, e.g. using GameComponents = ComponentList<A, B, C>;
template <class... Ts>
struct ComponentList {
    static void Register() { ComponentIdManager::Register<Ts...>(); }
};

}  // namespace kel
