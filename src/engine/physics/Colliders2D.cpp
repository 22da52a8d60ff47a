/*
 * Stores 2D boxes in a hash map by id and answers which of them contain a point. Add hands out the
 * id that the other calls take; changing, reading or removing an unknown id throws, while IsValid
 * only reports it. OverlapPoint scans the boxes one by one, so its cost grows with their number.
 */
#include "engine/physics/Colliders2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace {

std::string Name(Collider2DId id) {
    return "2D collider " + std::to_string(static_cast<std::uint32_t>(id));
}

}  // namespace

Collider2DId Colliders2D::Add(const Box& box) {
    // The layer is checked first because OverlapPoint uses it as a bit position in a 32-bit mask.
    CheckLayer(box.layer);
    const auto id = static_cast<Collider2DId>(next_++);
    boxes_.emplace(static_cast<std::uint32_t>(id), box);
    return id;
}

void Colliders2D::Remove(Collider2DId id) {
    if (boxes_.erase(static_cast<std::uint32_t>(id)) == 0) throw std::invalid_argument("unknown " + Name(id));
}

bool Colliders2D::IsValid(Collider2DId id) const {
    return boxes_.count(static_cast<std::uint32_t>(id)) != 0;
}

const Colliders2D::Box& Colliders2D::Get(Collider2DId id) const {
    auto it = boxes_.find(static_cast<std::uint32_t>(id));
    if (it == boxes_.end()) throw std::invalid_argument("unknown " + Name(id));
    return it->second;
}

Colliders2D::Box& Colliders2D::Find(Collider2DId id) {
    // The cast is sound because this method is not const, so the box it reaches is not const
    // either.
    return const_cast<Box&>(Get(id));
}

void Colliders2D::SetCenter(Collider2DId id, glm::vec2 center) {
    Find(id).center = center;
}
void Colliders2D::SetSize(Collider2DId id, glm::vec2 size) {
    Find(id).size = size;
}

int Colliders2D::OverlapPoint(glm::vec2 point, std::span<Collider2DId> results,
                              std::uint32_t layerMask) const {
    int count = 0;
    for (const auto& [key, box] : boxes_) {
        // Stops once results is full, so further matches are dropped; the map has no set order, so
        // which ones are kept is unspecified.
        if (count >= static_cast<int>(results.size())) break;
        // Layer 3 tests bit 8 of the mask.
        if (!(layerMask & (1u << box.layer))) continue;
        const glm::vec2 half = glm::abs(box.size) * 0.5f;
        if (std::abs(point.x - box.center.x) <= half.x && std::abs(point.y - box.center.y) <= half.y)
            results[count++] = static_cast<Collider2DId>(key);
    }
    return count;
}

}  // namespace engine
