#pragma once

#include <string>

#include "engine/Component.h"

namespace kel {

// The toolkit text element as the UI kit sees it.
class TextWidget : public engine::Component {
public:
    std::string text;
};

}  // namespace kel
