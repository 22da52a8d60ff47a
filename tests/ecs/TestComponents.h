#pragma once

#include <string>
#include <vector>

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

namespace ecs_test {

// Records what the Hooked type's hooks saw; installs and removes them around a test.
struct HookLog {
    static inline std::vector<int> resets;
    static inline std::vector<int> assigns;
    static inline bool assignStores = true;
};

class HookedFixture {
public:
    HookedFixture() {
        HookLog::resets.clear();
        HookLog::assigns.clear();
        HookLog::assignStores = true;
        kel::ComponentPool<Hooked>::Reset = [](Hooked& h) { HookLog::resets.push_back(h.value); };
        kel::ComponentPool<Hooked>::Assign = [](Hooked& row, const Hooked& value) {
            HookLog::assigns.push_back(value.value);
            if (HookLog::assignStores) row = value;
        };
    }
    ~HookedFixture() {
        kel::ComponentPool<Hooked>::Reset = nullptr;
        kel::ComponentPool<Hooked>::Assign = nullptr;
    }
    HookedFixture(const HookedFixture&) = delete;
    HookedFixture& operator=(const HookedFixture&) = delete;
};

}  // namespace ecs_test
