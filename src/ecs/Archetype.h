#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ecs/BitSet.h"
#include "ecs/ComponentInfo.h"
#include "ecs/ComponentPool.h"
#include "ecs/ECSDynamicArray.h"
#include "ecs/EcsAssert.h"
#include "ecs/Entity.h"
#include "ecs/IComponentPool.h"
#include "ecs/IEntityConstructor.h"

namespace kel {

class Archetype;

// The archetype reached by adding one component id (not in the set) to an archetype's exact set, with the
// move worked out once: every pool of the source is kept, in `moves` beside the target pool that takes
// its row, and the added type's pool gets the new value.
struct AddEdge {
    struct Move {
        IComponentPool* to;
        IComponentPool* from;
    };
    Archetype* target = nullptr;
    IComponentPool* newPool = nullptr;
    std::unique_ptr<Move[]> moves;  // ascending component id; 32-byte edges index without a division
    int moveCount = 0;
};

// The archetype reached by removing one component id (in the set) from an archetype's exact set, with the
// move worked out once: the target's pools in ascending id beside the source pools they take rows from, and
// the pool of the removed type, whose row leaves after the target is complete.
struct RemoveEdge {
    Archetype* target = nullptr;
    IComponentPool* lostPool = nullptr;
    std::unique_ptr<AddEdge::Move[]> moves;
    int moveCount = 0;
};

// All entities with one exact component set: a list of slot indexes and one pool per type, rows in parallel.
class Archetype {
public:
    BitSet componentBitSet;
    // The slot index of each row's entity (a row's entity is alive, so its generation is its slot's).
    ECSDynamicArray<int> entities{32};
    std::vector<std::unique_ptr<IComponentPool>> componentPools;  // ascending component id
    std::vector<int> componentIds;
    // componentPools by component id, up to the largest id held (none at the ids not held): the pool
    // look-up without a scan of componentIds.
    std::vector<IComponentPool*> poolsById;
    std::vector<IEntityConstructor*> entityConstructors;  // not owned
    // Archetypes reached before by adding or removing one component id, by that id: a shortcut past the
    // map for repeated structural changes. Filled only with archetypes the map returned for that exact set.
    std::vector<AddEdge> addEdges;
    std::vector<Archetype*> removeEdges;
    std::vector<RemoveEdge> removePlans;  // by id: the exact one-id removals among removeEdges, with plans

    explicit Archetype(BitSet componentBitSet);

    IComponentPool* GetComponentPool(int componentId) const {
        // A negative id converts to a place past the end.
        return std::size_t(componentId) < poolsById.size() ? poolsById[std::size_t(componentId)] : nullptr;
    }
    template <class T>
    ComponentPool<T>* GetComponentPool() const {
        return static_cast<ComponentPool<T>*>(GetComponentPool(ComponentInfo<T>::Id()));
    }

    static Archetype* Edge(const std::vector<Archetype*>& edges, int componentId) {
        return std::size_t(componentId) < edges.size() ? edges[std::size_t(componentId)] : nullptr;
    }
    static const AddEdge* Edge(const std::vector<AddEdge>& edges, int componentId) {
        return std::size_t(componentId) < edges.size() && edges[std::size_t(componentId)].target
                   ? &edges[std::size_t(componentId)]
                   : nullptr;
    }
    // The edge for a registered id (1 to N), or null: edge tables have room for every registered id.
    template <class E>
    [[gnu::always_inline]] static const E* RegisteredEdge(const std::vector<E>& edges, int componentId) {
        KEL_ASSERT(componentId > 0 && std::size_t(componentId) < edges.size());
        const E& edge = edges[std::size_t(componentId)];
        return edge.target ? &edge : nullptr;
    }
    // The edge from `from` (none: an entity without archetype) to `target`, the set of `from` plus
    // componentId.
    static void SetAddEdge(std::vector<AddEdge>& edges, const Archetype* from, int componentId,
                           Archetype& target);
    static const RemoveEdge* Edge(const std::vector<RemoveEdge>& edges, int componentId) {
        return std::size_t(componentId) < edges.size() && edges[std::size_t(componentId)].target
                   ? &edges[std::size_t(componentId)]
                   : nullptr;
    }
    // The plan from `from` to `target`, the set of `from` less componentId.
    static void SetRemoveEdge(Archetype& from, int componentId, Archetype& target);
    static void SetEdge(std::vector<Archetype*>& edges, int componentId, Archetype* target) {
        if (std::size_t(componentId) >= edges.size()) edges.resize(std::size_t(componentId) + 1, nullptr);
        edges[std::size_t(componentId)] = target;
    }

    void ConstructNewEntity(int entityIdx);
    std::string ToString() const;
    int Count() const { return entities.numberOfItems; }
    // Every pool holds as many rows as the slot list: true after every complete operation.
    bool RowsMatch() const;
};

}  // namespace kel
