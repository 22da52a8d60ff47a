#pragma once

#include <functional>
#include <map>
#include <source_location>
#include <string>
#include <vector>

#include "ecs/Archetype.h"
#include "ecs/ComponentMask.h"

namespace kel {

// The cached, growing list of archetypes that satisfy one include/exclude mask.
class Query {
public:
    ComponentMask componentMask;
    std::vector<Archetype*> archetypes;  // archetype creation order
    // Entity counts taken at the start of each running iteration. Nested iterations over the same query
    // stack their counts behind the outer ones, so an inner iteration never changes what the outer visits.
    std::vector<int> archetypeEntityNumberBuffer;
    std::function<void(Archetype&)> OnNewArchetype;
    std::map<std::string, std::string> callers;  // filled only while World::EnableDebug is on

    // A query of one to three included types keeps each archetype's pools of those types (ascending id,
    // tabledTypes a row, rows in archetype order), so a For reaches its pools without searching them.
    static constexpr int MaxTabledTypes = 3;
    int tabledTypes = 0;
    int tabledIds[MaxTabledTypes] = {};
    struct TabledPool {
        IComponentPool* pool;
        void* firstChunk;  // the pool's chunk 0, remembered by the first For that visits a row
    };
    std::vector<TabledPool> tabledPools;

    explicit Query(ComponentMask componentMask);

    // The place of componentId in a row of tabledPools, or -1.
    int TablePlace(int componentId) const {
        for (int k = 0; k < tabledTypes; ++k)
            if (tabledIds[k] == componentId) return k;
        return -1;
    }

    void AddArchetype(Archetype& archetype);
    std::string ToString() const;
    void AddCaller(const std::source_location& stackTrace);
};

}  // namespace kel
