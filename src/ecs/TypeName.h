#pragma once

#include <string>
#include <string_view>
#include <typeindex>

namespace kel {

namespace detail {
template <class T>
constexpr std::string_view PrettyFunction() {
    return __PRETTY_FUNCTION__;
}
std::string ShortTypeName(std::string_view pretty);
}  // namespace detail

// The type's name without namespaces ("kel::TagComp" gives "TagComp"), taken from the compiler.
template <class T>
std::string TypeName() {
    return detail::ShortTypeName(detail::PrettyFunction<T>());
}

// Readable name of a run-time type identity, for error messages.
std::string DemangledName(std::type_index type);

}  // namespace kel
