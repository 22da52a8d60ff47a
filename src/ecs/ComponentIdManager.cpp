/*
 * Turns the ordered registration list into component ids and answers lookups by id. Registration
 * fills TypeManager::components; the first query runs Init, which copies that list, writes each id
 * into its type's ComponentInfo and closes the list to new entries. The state is static, so every
 * world shares the same ids.
 */
#include "ecs/ComponentIdManager.h"

#include <cassert>
#include <iostream>
#include <stdexcept>

#include "ecs/BitSetFactory.h"

namespace kel {

std::vector<ComponentTypeEntry> TypeManager::components;

int ComponentIdManager::numberOfComponents = -1;
std::vector<ComponentTypeEntry> ComponentIdManager::idToType;
std::vector<ComponentPoolFactory> ComponentIdManager::idToCompPoolType;
std::function<void(std::string_view)> ComponentIdManager::logSink = [](std::string_view line) {
    std::clog << line << '\n';
};

void ComponentIdManager::AddEntry(ComponentTypeEntry entry) {
    // Once bit sets have a length or ids are handed out, a longer list would no longer fit.
    if (numberOfComponents != -1 || BitSetFactory::singleMaskLength != -1)
        throw std::logic_error("ComponentIdManager: component type " + entry.name +
                               " registered after the registry was initialised; register every type first");
    // Two entries of one type would share one infoId, and Init would leave only the later id in
    // it.
    for (const auto& existing : TypeManager::components)
        if (existing.type == entry.type)
            throw std::invalid_argument("ComponentIdManager: component type " + entry.name +
                                        " registered twice");
    TypeManager::components.push_back(std::move(entry));
}

void ComponentIdManager::Init() {
    if (numberOfComponents != -1) return;
    const auto& types = TypeManager::GetComponentTypes();
    const int n = static_cast<int>(types.size());
    // Calling an empty std::function throws, so a cleared sink just drops the line.
    if (logSink) logSink("Number of Components:" + std::to_string(n));
    idToType = types;
    idToCompPoolType.clear();
    for (const auto& entry : types) idToCompPoolType.push_back(entry.createPool);
    // One more than the number of types, because id 0 means unregistered: 3 types give 4, with ids
    // 1 to 3, and bit sets sized from it have room for bit 3.
    numberOfComponents = n + 1;
    for (int k = 0; k < n; ++k) {
        *types[static_cast<std::size_t>(k)].infoId = k + 1;
        assert(*types[static_cast<std::size_t>(k)].infoId != 0);
    }
}

int ComponentIdManager::NumberOfComponents() {
    Init();
    return numberOfComponents;
}

const ComponentTypeEntry& ComponentIdManager::Entry(int componentId) {
    Init();
    if (componentId < 1 || componentId >= numberOfComponents)
        throw std::out_of_range("ComponentIdManager: component id " + std::to_string(componentId) +
                                " outside 1.." + std::to_string(numberOfComponents - 1));
    return idToType[static_cast<std::size_t>(componentId - 1)];
}

std::type_index ComponentIdManager::GetComponentType(int componentId) {
    return Entry(componentId).type;
}

ComponentPoolFactory ComponentIdManager::GetComponentPoolType(int componentId) {
    // Called for its initialisation and range check; the index below relies on both.
    Entry(componentId);
    return idToCompPoolType[static_cast<std::size_t>(componentId - 1)];
}

const std::string& ComponentIdManager::GetComponentName(int componentId) {
    return Entry(componentId).name;
}

std::string ComponentIdManager::GetComponentNames(std::span<const int> componentIds) {
    std::string names;
    for (std::size_t i = 0; i < componentIds.size(); ++i) {
        if (i > 0) names += ',';
        names += GetComponentName(componentIds[i]);
    }
    return names;
}

// Keeps the registration list and the ids already written, so the next query runs Init again and
// gives the same types the same ids. BitSetFactory's cached length also stays; once it is set,
// AddEntry still refuses new types.
void ComponentIdManager::Reset() {
    numberOfComponents = -1;
    idToType.clear();
    idToCompPoolType.clear();
}

namespace detail {

void ResolveComponentId(const int& id, const std::string& typeName) {
    ComponentIdManager::Init();
    // id refers to the type's own ComponentInfo field, so a value Init has just written is seen
    // here.
    if (id == 0)
        throw std::logic_error("component type " + typeName +
                               " is not registered; add it to the component list before the first world");
}

}  // namespace detail

}  // namespace kel
