#pragma once

#include <concepts>

namespace kel {

// Optional marker of component types. Registration, not this base, is what makes a type a component;
// deriving from it is allowed but not needed.
struct IComponent {};

// A component is a plain value record: default-constructible and copyable.
template <class T>
concept ComponentType = std::default_initializable<T> && std::copyable<T>;

}  // namespace kel
