/*
 * Hands out tag numbers from a counter and keeps two maps in step, name to number and number to
 * name.
 */
#include "ecs/Tag.h"

#include <stdexcept>

namespace kel {

std::unordered_map<std::string, int, detail::TagNameHash, std::equal_to<>> Tag::tagNameToTagHash;
std::unordered_map<int, std::string> Tag::tagHashToTagName;
int Tag::tagCounter = 1;

int Tag::Hash(std::string_view tagName) {
    if (auto it = tagNameToTagHash.find(tagName); it != tagNameToTagHash.end()) return it->second;
    std::string name(tagName);
    const int hash = tagCounter++;
    tagNameToTagHash.emplace(name, hash);
    // The name is moved only now, after the first map has taken its copy.
    tagHashToTagName.emplace(hash, std::move(name));
    return hash;
}

// The reference stays valid while other tags are added, until Reset clears the map.
const std::string& Tag::TagHashToTagName(int hash) {
    auto it = tagHashToTagName.find(hash);
    if (it == tagHashToTagName.end())
        throw std::out_of_range("Tag: no tag name for tag number " + std::to_string(hash));
    return it->second;
}

// Numbers given out earlier go stale: the next name asked for gets 1 again.
void Tag::Reset() {
    tagCounter = 1;
    tagNameToTagHash.clear();
    tagHashToTagName.clear();
}

}  // namespace kel
