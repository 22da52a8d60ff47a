/*
 * Turns the compiler's spellings of types into readable names: one path cuts the name out of a
 * function signature, the other demangles a run-time type identity.
 */
#include "ecs/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kel {

namespace detail {

std::string ShortTypeName(std::string_view pretty) {
    // g++ spells it "... PrettyFunction() [with T = ns::Name; std::string_view = ...]".
    std::string_view name = pretty;
    const auto start = name.find("T = ");
    if (start != std::string_view::npos) {
        name.remove_prefix(start + 4);
        int depth = 0;
        std::size_t end = 0;
        for (; end < name.size(); ++end) {
            const char c = name[end];
            if (c == '<') ++depth;
            if (c == '>') --depth;
            if (depth == 0 && (c == ';' || c == ']')) break;
        }
        name = name.substr(0, end);
    }
    // Drop the qualifiers before the last "::" outside template arguments.
    int depth = 0;
    std::size_t cut = 0;
    // Comparing i + 1 keeps an empty name from wrapping below zero and name[i + 1] in range.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // The last match wins: "kel::Pool<kel::TagComp>" is cut at 5, giving "Pool<kel::TagComp>",
        // since the inner "::" sits at depth 1.
        if (depth == 0 && c == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return std::string(name.substr(cut));
}

}  // namespace detail

std::string DemangledName(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it is released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw name is returned instead.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace kel
