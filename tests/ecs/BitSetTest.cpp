#include <gtest/gtest.h>

#include <vector>

#include "TestComponents.h"
#include "ecs/BitSetFactory.h"
#include "ecs/ComponentMask.h"
#include "ecs/Tag.h"

using kel::BitSet;
using kel::ComponentMask;

namespace {

BitSet Set(std::initializer_list<int> ids, int words = 2) {
    BitSet set(words);
    for (int id : ids) set.SetBit(id);
    return set;
}

}  // namespace

TEST(BitSetFactory, WordsPerSetFollowTheTypeCount) {
    // n is the number of types plus one (id 0 is never given out).
    struct Case {
        int types;
        int words;
    };
    for (Case c : {Case{58, 2}, Case{31, 1}, Case{32, 2}, Case{0, 1}, Case{63, 2}, Case{64, 3}})
        EXPECT_EQ(kel::BitSetFactory::WordsFor(c.types + 1), c.words) << c.types << " types";
    // This program registers 7 types: one word.
    EXPECT_EQ(kel::BitSetFactory::ComponentNumberOfSets(), 1);
    EXPECT_EQ(kel::BitSetFactory::CreateComponentBitSet().WordCount(), 1);
}

TEST(BitSet, BitOperationsAndIteration) {
    BitSet set = Set({33, 1, 5});
    EXPECT_EQ(std::vector<int>(set.Iterate().begin(), set.Iterate().end()), (std::vector<int>{1, 5, 33}));
    EXPECT_EQ(set.NumberOfSetBits(), 3);
    EXPECT_TRUE(set.IsBitSet(33));
    EXPECT_FALSE(set.IsBitSet(32));
    set.ClearBit(5);
    EXPECT_FALSE(set.IsBitSet(5));
    set.SetBit(31);  // the top bit of a word: unsigned words keep it well-defined
    EXPECT_EQ(set.Words()[0], 0x80000002u);
    set.ClearAll();
    EXPECT_EQ(set.NumberOfSetBits(), 0);
    EXPECT_EQ(set.WordCount(), 2);
    EXPECT_TRUE(BitSet(0).Iterate().begin() == BitSet(0).Iterate().end());
}

TEST(BitSet, EachIdIsItsBitOfItsWord) {
    // Inline sets write a 64-bit half at a time, longer ones a word: either way id k is bit k % 32 of word
    // k / 32 and touches nothing else.
    for (int words : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(words);
        BitSet set(words);
        for (int k = 0; k < words * 32; ++k) {
            set.SetBit(k);
            for (int w = 0; w < words; ++w)
                ASSERT_EQ(set.Words()[std::size_t(w)], w == k / 32 ? 1u << (k % 32) : 0u) << k;
            ASSERT_TRUE(set.IsBitSet(k));
            set.SetBit(k);
            set.ClearBit(k);
            ASSERT_EQ(set.NumberOfSetBits(), 0) << k;
        }
    }
}

TEST(BitSet, IdsBeyondTheWordsAreOutOfRange) {
    BitSet set(2);
    for (int id : {64, 100, -1}) {
        EXPECT_THROW(set.SetBit(id), std::out_of_range) << id;
        EXPECT_THROW(set.IsBitSet(id), std::out_of_range) << id;
        EXPECT_THROW(set.ClearBit(id), std::out_of_range) << id;
    }
    try {
        set.SetBit(64);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("64"), std::string::npos);
    }
}

TEST(BitSet, Comparisons) {
    struct Case {
        std::vector<int> a, b;
        bool same, subset, any;
    };
    const std::vector<Case> cases = {
        {{}, {}, true, true, false},      {{1}, {1}, true, true, true},
        {{1}, {1, 2}, false, true, true}, {{1, 2}, {1}, false, false, true},
        {{1}, {2}, false, false, false},  {{40}, {40, 3}, false, true, true},
        {{}, {7}, false, true, false},
    };
    for (const auto& c : cases) {
        BitSet a(2), b(2);
        for (int id : c.a) a.SetBit(id);
        for (int id : c.b) b.SetBit(id);
        EXPECT_EQ(a.IsSame(b), c.same);
        EXPECT_EQ(a.IsSubsetOf(b), c.subset);
        EXPECT_EQ(a.AnyMatchingBits(b), c.any);
    }
    BitSet none(0);
    EXPECT_TRUE(none.IsSame(none));
    EXPECT_TRUE(none.IsSubsetOf(none));
    EXPECT_FALSE(none.AnyMatchingBits(none));
}

TEST(BitSet, CloneOwnsItsWordsAndHashMergesWords) {
    BitSet a = Set({3});
    BitSet b = a.Clone();
    b.SetBit(4);
    EXPECT_FALSE(a.IsBitSet(4));
    // Bit 1 of word 0 and bit 33 (bit 1 of word 1) hash alike: the hash is the OR of the words.
    EXPECT_EQ(BitSet::Hash(Set({1})), BitSet::Hash(Set({33})));
    EXPECT_EQ(BitSet::Hash(Set({31})), 0x80000000u);
    // Sets longer than the inline words live on the heap and copy alike.
    BitSet wide(6);
    wide.SetBit(190);
    BitSet wideCopy = wide;
    EXPECT_TRUE(wideCopy.IsBitSet(190));
    EXPECT_TRUE(wideCopy.IsSame(wide));
    // The heap words change hands on a move and are freed once (the sanitizer build checks the freeing).
    BitSet moved = std::move(wideCopy);
    EXPECT_TRUE(moved.IsBitSet(190));
    EXPECT_EQ(wideCopy.WordCount(), 0);
    wideCopy = moved;  // a heap copy into an emptied set
    moved = Set({3});  // an inline set over a heap one
    EXPECT_TRUE(moved.IsBitSet(3));
    EXPECT_EQ(moved.WordCount(), Set({3}).WordCount());
    wideCopy = std::move(wide);  // a heap set over a heap set
    EXPECT_TRUE(wideCopy.IsBitSet(190));
    wideCopy.ClearBit(190);
    EXPECT_EQ(wideCopy.NumberOfSetBits(), 0);
}

TEST(ComponentMask, Compatibility) {
    // Include A (1), exclude B (2); C is 3.
    ComponentMask mask;
    mask.IncludeComponent(1);
    mask.ExcludeComponent(2);
    struct Case {
        std::vector<int> set;
        bool compatible;
    };
    for (const auto& c :
         std::vector<Case>{{{1}, true}, {{1, 3}, true}, {{1, 2}, false}, {{3}, false}, {{}, false}}) {
        BitSet set = kel::BitSetFactory::CreateComponentBitSet();
        for (int id : c.set) set.SetBit(id);
        EXPECT_EQ(mask.IsCompatible(set), c.compatible);
    }
    ComponentMask empty;
    EXPECT_TRUE(empty.IsCompatible(kel::BitSetFactory::CreateComponentBitSet()));
    ComponentMask contradictory;
    contradictory.IncludeComponent(1);
    contradictory.ExcludeComponent(1);
    BitSet withA = kel::BitSetFactory::CreateComponentBitSet();
    withA.SetBit(1);
    EXPECT_FALSE(contradictory.IsCompatible(withA));
}

TEST(ComponentMask, EqualByValue) {
    ComponentMask a, b;
    a.IncludeComponent(1);
    a.ExcludeComponent(3);
    b.ExcludeComponent(3);
    b.IncludeComponent(1);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    ComponentMask swapped;
    swapped.IncludeComponent(3);
    swapped.ExcludeComponent(1);
    EXPECT_FALSE(a.Equals(swapped));
    ComponentMask clone = a.Clone();
    clone.IncludeComponent(2);
    EXPECT_FALSE(a.includeComponentSet.IsBitSet(2));
}

TEST(Tag, NumbersFollowFirstRequest) {
    kel::Tag::Reset();
    EXPECT_EQ(kel::Tag::Hash("dog_2"), 1);
    EXPECT_EQ(kel::Tag::Hash("Player"), 2);
    EXPECT_EQ(kel::Tag::Hash("dog_2"), 1);
    EXPECT_EQ(kel::Tag::TagHashToTagName(2), "Player");
    EXPECT_THROW(kel::Tag::TagHashToTagName(9), std::out_of_range);
    kel::Tag::Reset();
    EXPECT_EQ(kel::Tag::Hash("Player"), 1);
}
