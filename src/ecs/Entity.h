#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ecs/EntityId.h"

namespace kel {

class World;

// Value handle of an entity. Every operation forwards to its world with the handle's id; a handle without a
// world is never alive, and its operations do nothing (GetComponent throws).
struct Entity {
    EntityId id;
    World* world = nullptr;

    static const Entity Null;

    constexpr Entity() = default;
    constexpr Entity(World* world, int idx, int generationId) : id{idx, generationId}, world(world) {}

    bool IsAlive() const;
    bool IsNull() const { return id.idx == -1 && id.generationId == -1; }
    void Destroy() const;

    template <class T>
    void AddComponent(T componentValue = T{}) const;
    template <class T>
    void RemoveComponent() const;
    template <class T>
    T& GetComponent() const;
    template <class T>
    bool HasComponent() const;

    std::string ToString() const;
    // Compares idx and generationId only; the world is not compared.
    bool Equals(const Entity& other) const { return id == other.id; }
    std::uint32_t GetHashCode() const {
        return (static_cast<std::uint32_t>(id.idx) * 397u) ^ static_cast<std::uint32_t>(id.generationId);
    }
    friend bool operator==(const Entity& e1, const Entity& e2) { return e1.Equals(e2); }
};

inline const Entity Entity::Null{nullptr, -1, -1};

}  // namespace kel

template <>
struct std::hash<kel::Entity> {
    std::size_t operator()(const kel::Entity& e) const noexcept { return e.GetHashCode(); }
};
