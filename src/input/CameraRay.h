#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kel {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Points p with dot(normal, p) + distance == 0.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const glm::vec3& normal, float distance) : normal(normal), distance(distance) {}
    Plane(const glm::vec3& normal, const glm::vec3& point);
};

// A camera as far as finger look-ups need it: the ray through a screen point (pixels) at depth 0.
class ICameraRays {
public:
    virtual ~ICameraRays() = default;
    virtual Ray ScreenPointToRay(const glm::vec2& screenPos) const = 0;
};

}  // namespace kel
