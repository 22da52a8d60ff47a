#pragma once

// The camera seam of the finger kit: rays through screen points.

#include <glm/vec2.hpp>

#include "engine/render/Geometry.h"

namespace kel {

// The platform's ray and plane; the finger kit only adds the camera seam below.
using Ray = engine::Ray;
using Plane = engine::Plane;

// A camera as far as finger look-ups need it: the ray through a screen point (pixels) at depth 0.
class ICameraRays {
public:
    virtual ~ICameraRays() = default;
    virtual Ray ScreenPointToRay(const glm::vec2& screenPos) const = 0;
};

}  // namespace kel
