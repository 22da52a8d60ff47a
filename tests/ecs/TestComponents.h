#pragma once

#include <string>

#include "ecs/ComponentIdManager.h"
#include "ecs/Tag.h"

namespace ecs_test {

struct A {
    int value = 0;
};
struct B {
    int value = 0;
};
struct C {
    int value = 0;
};
struct D {
    float x = 0;
};
struct Named {
    std::string text;
};
struct Hooked {
    int value = 0;
};
// Never registered: using it must fail loudly.
struct Unlisted {
    int value = 0;
};

// The test program's component list, registered once before the first world.
using TestComponentList = kel::ComponentList<kel::TagComp, A, B, C, D, Named, Hooked>;
inline constexpr int kRegisteredTypes = 7;

}  // namespace ecs_test
