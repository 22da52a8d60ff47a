#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/Component.h"

namespace kel {

// The toolkit image as the UI kit sees it: a sprite (content path) and a colour.
class ImageWidget : public engine::Component {
public:
    std::string sprite;
    glm::vec4 color{1.0f};
};

}  // namespace kel
