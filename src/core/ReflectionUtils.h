#pragma once

// ReflectionUtils: reading a component's field or property by name through its registered type.

#include <optional>
#include <string_view>

#include "engine/FieldTable.h"

namespace engine {
class Component;
class ComponentType;
}  // namespace engine

namespace kel {

struct ReflectionUtils {
    // Reads a member by name through the type's field table, which lists the fields and accessor properties
    // of the type and those of its bases that the type registered. Nothing when there is no such member.
    // The instance must be of that type exactly (std::invalid_argument otherwise).
    static std::optional<engine::Json> KelGet(const engine::ComponentType& type,
                                              const engine::Component& instance,
                                              std::string_view fieldOrPropertyName);
    // The same through the instance's own registered type; nothing when its type is not registered.
    static std::optional<engine::Json> KelGet(const engine::Component& instance,
                                              std::string_view fieldOrPropertyName);
};

}  // namespace kel
