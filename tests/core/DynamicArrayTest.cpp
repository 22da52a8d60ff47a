/*
 * Exercises a growable array whose Add hands out a reference to the next slot instead of taking a
 * value, along with the KelLast helper for lists. Abc supplies a small array that has already
 * grown once, and Values copies whatever a range-for yields, so comparisons cover counted items
 * only. Slots between the count and the capacity stay reachable by index and keep their old
 * contents, which several cases depend on.
 */
#include "core/DynamicArray.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ListExtensions.h"

namespace {

struct Record {
    int value = 0;
    std::string name;
    bool operator==(const Record&) const = default;
};

std::vector<int> Values(const kel::DynamicArray<int>& array) {
    std::vector<int> out;
    for (int v : array) out.push_back(v);
    return out;
}

// Starts with two slots, so the third Add doubles the capacity to 4 and leaves slot 3 unused. The
// index checks below depend on this count of 3 and capacity of 4.
kel::DynamicArray<int> Abc() {
    kel::DynamicArray<int> array(2);
    for (int v : {1, 2, 3}) array.Add() = v;
    return array;
}

TEST(DynamicArrayTest, DoublesWhenFullAndKeepsRecordsAndReferences) {
    kel::DynamicArray<Record> array(2);
    Record& first = array.Add();
    first = {1, "a"};
    array.Add() = {2, "b"};
    EXPECT_EQ(array.Capacity(), 2);

    Record& third = array.Add();
    third = {3, "c"};
    EXPECT_EQ(array.Capacity(), 4);
    EXPECT_EQ(array.Count(), 3);
    EXPECT_EQ(array[0], (Record{1, "a"}));
    EXPECT_EQ(array[1], (Record{2, "b"}));

    // References handed out before growth still name their slots after several doublings.
    for (int i = 0; i < 100; ++i) array.Add() = {i, "x"};
    // 103 items are stored by now, so the capacity has gone 4, 8, 16, 32, 64, 128.
    EXPECT_EQ(array.Capacity(), 128);
    // Writing through the old references and reading by index shows that both reach the same slot,
    // not a copy left behind by growth.
    first.value = 10;
    third.name = "z";
    EXPECT_EQ(array[0].value, 10);
    EXPECT_EQ(array[2].name, "z");
    for (int i = 0; i < 100; ++i) ASSERT_EQ(array[3 + i].value, i) << "slot " << 3 + i;
}

TEST(DynamicArrayTest, AddHandsOutLeftoversOfEarlierRemovals) {
    kel::DynamicArray<int> array = Abc();
    // Only the count drops to 2; slot 2 still holds 3, and the next Add returns that very slot.
    array.RemoveAt(2);
    EXPECT_EQ(array.Add(), 3);  // not cleared
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    // Clear resets the count but not the items, so slot 0 still reads 1. A caller of Add must
    // assign the slot before relying on it.
    EXPECT_EQ(array.Add(), 1);
}

TEST(DynamicArrayTest, RemoveAtAndInsertKeepTheOrder) {
    kel::DynamicArray<int> removed = Abc();
    removed.RemoveAt(0);
    EXPECT_EQ(Values(removed), (std::vector<int>{2, 3}));
    EXPECT_EQ(removed.Count(), 2);
    EXPECT_EQ(removed[2], 3);  // stale copy past the count

    kel::DynamicArray<int> inserted = Abc();
    inserted.Insert(1, 9);
    EXPECT_EQ(Values(inserted), (std::vector<int>{1, 9, 2, 3}));
    // An index equal to the count is allowed and appends. The array holds four items in four slots
    // here, so this insert also has to grow it.
    inserted.Insert(4, 7);            // at the end
    // Slot 4 holds 7 before the shift and 3 after it, so the value has to be taken before the
    // items move; otherwise 3 would land in front.
    inserted.Insert(0, inserted[4]);  // an item of the array itself
    EXPECT_EQ(Values(inserted), (std::vector<int>{7, 1, 9, 2, 3, 7}));
}

TEST(DynamicArrayTest, ValueOperations) {
    kel::DynamicArray<int> array = Abc();
    EXPECT_EQ(array.ToString(), "DynamicArray[3]");
    EXPECT_FALSE(array.IsReadOnly());
    // The array is now 1, 2, 3, 2. With the duplicate, IndexOf must report the first match and
    // Remove must take out that one alone, leaving 1, 3, 2.
    array.Add() = 2;
    EXPECT_EQ(array.IndexOf(2), 1);
    EXPECT_EQ(array.IndexOf(5), -1);
    EXPECT_TRUE(array.Contains(3));
    EXPECT_TRUE(array.Remove(2));
    EXPECT_EQ(Values(array), (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(array.Remove(5));
    array.Set(0, 4);
    EXPECT_EQ(array.Get(0), 4);

    std::array<int, 5> target{};
    array.CopyTo(target, 1);
    EXPECT_EQ(target, (std::array<int, 5>{0, 4, 3, 2, 0}));
    // Three items from index 3 would need slots 3 to 5, but the target ends at slot 4.
    EXPECT_THROW(array.CopyTo(target, 3), std::out_of_range);

    auto e = array.GetEnumerator();
    std::vector<int> seen;
    while (e.MoveNext()) seen.push_back(e.Current());
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2}));
    // Reset puts the enumerator before the first item, so MoveNext has to succeed before Current
    // can be read again.
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 4);
    e.Dispose();
    EXPECT_FALSE(e.MoveNext());
}

TEST(DynamicArrayTest, BadIndexesThrowOutOfRangeNamingTheIndex) {
    // The lambdas capture nothing and therefore convert to plain function pointers; index is the
    // text that the exception message must contain.
    const struct {
        const char* what;
        void (*call)(kel::DynamicArray<int>&);
        const char* index;
    } cases[] = {
        {"slot past the capacity", [](kel::DynamicArray<int>& a) { a[4] = 0; }, "got 4"},
        {"negative slot", [](kel::DynamicArray<int>& a) { (void)a[-1]; }, "got -1"},
        {"RemoveAt past the count", [](kel::DynamicArray<int>& a) { a.RemoveAt(3); }, "got 3"},
        {"RemoveAt negative", [](kel::DynamicArray<int>& a) { a.RemoveAt(-2); }, "got -2"},
        {"Insert past the end", [](kel::DynamicArray<int>& a) { a.Insert(4, 0); }, "got 4"},
    };
    for (const auto& c : cases) {
        kel::DynamicArray<int> array = Abc();  // count 3, capacity 4
        try {
            c.call(array);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find(c.index), std::string::npos)
                << c.what << ": " << error.what();
        }
        // A refused call must leave the items as they were, which is why each case gets a fresh
        // array.
        EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3})) << c.what << " changed the array";
    }
    kel::DynamicArray<int> array = Abc();
    EXPECT_NO_THROW(array[3] = 5);  // unused slot below the capacity
}

TEST(DynamicArrayTest, CopiesAreIndependent) {
    kel::DynamicArray<int> array = Abc();
    kel::DynamicArray<int> copy = array;
    copy[0] = 8;
    // The two adds bring the copy to five items, more than the four slots of the source, so
    // independence is checked across growth too.
    copy.Add() = 4;
    copy.Add() = 5;
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Values(copy), (std::vector<int>{8, 2, 3, 4, 5}));
}

TEST(ListExtensionsTest, KelLast) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(kel::ListExtensions::KelLast(list), 3);
    kel::ListExtensions::KelLast(list) = 4;
    EXPECT_EQ(list.back(), 4);
    kel::DynamicArray<int> array = Abc();
    EXPECT_EQ(kel::ListExtensions::KelLast(array), 3);

    std::vector<int> empty;
    EXPECT_THROW(kel::ListExtensions::KelLast(empty), std::out_of_range);
    // Two slots but no items: the check has to go by the count, not the capacity.
    kel::DynamicArray<int> emptyArray(2);
    EXPECT_THROW(kel::ListExtensions::KelLast(emptyArray), std::out_of_range);
}

}  // namespace
