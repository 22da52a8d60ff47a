#pragma once

// Colliders2D: the 2D colliders' axis-aligned boxes, for owner and point look-ups.

#include <cstdint>
#include <span>
#include <unordered_map>

#include <glm/vec2.hpp>

namespace engine {

enum class Collider2DId : std::uint32_t { None = 0 };

// Axis-aligned 2D boxes in the x-y plane: enough to find what owns a 2D collider and which boxes hold a
// point. No 2D simulation.
class Colliders2D {
public:
    struct Box {
        glm::vec2 center{0.0f};
        glm::vec2 size{1.0f};
        int layer = 0;
        std::uint64_t userData = 0;
    };

    Collider2DId Add(const Box& box);
    void Remove(Collider2DId id);
    bool IsValid(Collider2DId id) const;
    const Box& Get(Collider2DId id) const;
    void SetCenter(Collider2DId id, glm::vec2 center);
    void SetSize(Collider2DId id, glm::vec2 size);
    // Boxes containing the point (edges included), written into results; returns how many were written.
    int OverlapPoint(glm::vec2 point, std::span<Collider2DId> results,
                     std::uint32_t layerMask = 0xFFFFFFFFu) const;
    std::size_t Count() const { return boxes_.size(); }

private:
    Box& Find(Collider2DId id);
    std::unordered_map<std::uint32_t, Box> boxes_;
    std::uint32_t next_ = 1;
};

}  // namespace engine
