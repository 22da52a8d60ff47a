#pragma once

#include <string>

#include "ecs/TypeName.h"

namespace kel {

namespace detail {
// Initialises the registry if needed; throws when the type still has no id (it was never registered).
void ResolveComponentId(const int& id, const std::string& typeName);
}  // namespace detail

// Process-wide id of component type T: 0 until the registry is initialised, then 1 .. N.
template <class T>
struct ComponentInfo {
    static inline int id = 0;

    // The id, failing loudly for a type that is not in the registration list.
    static int Id() {
        if (id == 0) [[unlikely]]
            Resolve();
        return id;
    }

private:
    [[gnu::noinline]] static void Resolve() { detail::ResolveComponentId(id, TypeName<T>()); }
};

}  // namespace kel
