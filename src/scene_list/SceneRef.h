#pragma once

// SceneRef: a scene named by its content path.

#include <string>

#include "engine/FieldTable.h"

namespace kel {

// A scene named by its content path.
struct SceneRef {
    std::string scenePath;

    friend void Describe(engine::FieldTable<SceneRef>& t) { t.Add("scenePath", &SceneRef::scenePath); }
};

}  // namespace kel
