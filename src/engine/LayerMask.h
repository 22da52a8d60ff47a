#pragma once

// LayerMask: names and bit masks of the 32 layers.

#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Names and bit masks of the 32 layers.
class LayerMask {
public:
    static int NameToLayer(std::string_view name);  // -1 when no layer has that name
    static std::string LayerToName(int layer);      // "" for an unnamed or out-of-range layer
    template <class... Names>
    static int GetMask(Names&&... names) {
        int mask = 0;
        ((mask |= Bit(NameToLayer(std::forward<Names>(names)))), ...);
        return mask;
    }

private:
    static int Bit(int layer) { return layer < 0 ? 0 : static_cast<int>(1u << static_cast<unsigned>(layer)); }
};

}  // namespace engine
