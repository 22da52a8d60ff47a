/*
 * Fills a table with 300 different slots, looks each one up, then drops the odd slots and at last
 * everything. Each slot's bit follows from its number, which helps to expose mixed-up entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestComponents.h"
#include "ecs/BitSetFactory.h"
#include "ecs/PendingBitSets.h"

TEST(PendingBitSets, FindsEveryEntryThroughCollisionsAndKeepsWhatDropUnlessKeeps) {
    kel::PendingBitSets table;
    kel::BitSet bits = kel::BitSetFactory::CreateComponentBitSet();
    // Slots a power of two apart share their home place; neighbours fill the places between.
    std::vector<int> slots;
    for (int i = 0; i < 300; ++i) slots.push_back(i % 3 == 0 ? i * 1024 : i);
    for (int slot : slots) {
        ASSERT_EQ(table.Find(slot), nullptr) << slot;
        // One bit set serves all slots, so the lookups below hold only if Insert keeps its own
        // copy.
        bits.ClearAll();
        bits.SetBit(slot % 20 + 1);
        table.Insert(slot, bits);
    }
    for (int slot : slots) {
        const kel::BitSet* found = table.Find(slot);
        ASSERT_NE(found, nullptr) << slot;
        EXPECT_TRUE(found->IsBitSet(slot % 20 + 1)) << slot;
        EXPECT_EQ(found->NumberOfSetBits(), 1) << slot;
    }
    // The multiples of 1024 are all even and stay, while odd neighbours between them go.
    table.DropUnless([](int slot, const kel::BitSet&) { return slot % 2 == 0; });
    for (int slot : slots) EXPECT_EQ(table.Find(slot) != nullptr, slot % 2 == 0) << slot;
    for (int slot : slots) {
        if (slot % 2 == 0) {
            EXPECT_TRUE(table.Find(slot)->IsBitSet(slot % 20 + 1)) << slot;
        }
    }
    table.DropUnless([](int, const kel::BitSet&) { return false; });
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.Find(0), nullptr);
}
