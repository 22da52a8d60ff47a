// The live-instance list: both forms keep joining order through leaves, and leaving twice is harmless.
#include "engine/InstanceList.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct Plain {};
struct Slotted {
    std::size_t slot = static_cast<std::size_t>(-1);
};

template <class List, class T, std::size_t N>
void ExpectOrderKept(std::array<T, N>& items) {
    for (T& item : items) List::Join(&item);
    // Leaves in no order, more than half at once (the slotted form closes its holes mid-way), one twice.
    for (std::size_t i : {3u, 0u, 9u, 5u, 3u, 6u, 1u}) List::Leave(&items[i]);
    List::Join(&items[0]);
    const std::vector<T*> want{&items[2], &items[4], &items[7], &items[8], &items[0]};
    EXPECT_EQ(List::Items(), want);
    for (T& item : items) List::Leave(&item);
    EXPECT_TRUE(List::Items().empty());
}

TEST(InstanceList, BothFormsKeepJoiningOrderThroughLeaves) {
    std::array<Plain, 10> plain;
    ExpectOrderKept<engine::InstanceList<Plain>>(plain);
    std::array<Slotted, 10> slotted;
    ExpectOrderKept<engine::InstanceList<Slotted, &Slotted::slot>>(slotted);
    for (const Slotted& s : slotted)
        EXPECT_EQ(s.slot, (engine::InstanceList<Slotted, &Slotted::slot>::kNotListed));
}

}  // namespace
