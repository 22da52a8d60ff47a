#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace kel {

// Process-wide numbering of tag names: 1, 2, ... in the order names are first asked for; 0 means no tag.
class Tag {
public:
    static std::unordered_map<std::string, int> tagNameToTagHash;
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
