/*
 * Reads one member of a component by name and returns it as JSON. The overload without a type
 * looks up the registered type of the instance and passes it to the other one, which finds the
 * member in that type's field table and converts its value.
 */
#include "core/ReflectionUtils.h"

#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace kel {

std::optional<engine::Json> ReflectionUtils::KelGet(const engine::ComponentType& type,
                                                    const engine::Component& instance,
                                                    std::string_view fieldOrPropertyName) {
    // The field table reads the instance as its own type: another type would be read as the wrong layout.
    if (std::type_index(typeid(instance)) != type.Type())
        throw std::invalid_argument("ReflectionUtils::KelGet: expected an instance of '" + type.Name() +
                                    "', got another type");
    const engine::FieldInfo* field = type.Fields().Find(fieldOrPropertyName);
    if (field == nullptr) return std::nullopt;
    return field->ToJson(type.FieldOwner(instance));
}

std::optional<engine::Json> ReflectionUtils::KelGet(const engine::Component& instance,
                                                    std::string_view fieldOrPropertyName) {
    // typeid sees the dynamic type through the base reference, so a derived component is looked up
    // as itself and not as Component.
    const engine::ComponentType* type =
        engine::ComponentRegistry::Instance().Find(std::type_index(typeid(instance)));
    if (type == nullptr) return std::nullopt;
    return KelGet(*type, instance, fieldOrPropertyName);
}

}  // namespace kel
