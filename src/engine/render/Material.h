#pragma once

// Material and Lighting: a renderer's surface settings and the scene's light.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

// Surface settings of a renderer. The final colour is color x (vertex colour if useVertexColors) x texture,
// lit by the scene's directional and ambient light unless unlit.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    bool useVertexColors = false;
    std::shared_ptr<Texture> texture;
    bool unlit = false;
};

// One directional light plus ambient light. direction is the way the light travels (world space).
struct Lighting {
    glm::vec3 direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.25f};
};

}  // namespace engine
