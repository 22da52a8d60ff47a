#pragma once

// PrefabIdMono: the identifier of the template object it sits on.

#include <string>

#include "engine/Component.h"

namespace kel {

// The identifier of the template object it sits on.
class PrefabIdMono : public engine::Component {
public:
    std::string id;
};

}  // namespace kel
