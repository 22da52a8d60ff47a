#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kel {

namespace detail {
// Lets the name map be searched with a string_view, so asking for a known tag allocates nothing.
struct TagNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
}  // namespace detail

// Process-wide numbering of tag names: 1, 2, ... in the order names are first asked for; 0 means no tag.
class Tag {
public:
    static std::unordered_map<std::string, int, detail::TagNameHash, std::equal_to<>> tagNameToTagHash;
    static std::unordered_map<int, std::string> tagHashToTagName;
    static int tagCounter;

    static int Hash(std::string_view tagName);
    static const std::string& TagHashToTagName(int hash);
    static void Reset();
};

// The entity's tag number; a tagged filter visits only entities whose tagHash equals its tag.
struct TagComp {
    int tagHash = 0;
};

}  // namespace kel
