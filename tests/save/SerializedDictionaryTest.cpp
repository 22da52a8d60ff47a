/*
 * Checks that the dictionary's key and value lists mirror its map in order of first insertion, and
 * that rebuilding the map from them rejects lists that don't fit.
 */
#include <gtest/gtest.h>

#include "save/SerializedDictionary.h"

namespace kel {
namespace {

TEST(SerializedDictionaryTest, ListsFollowInsertionOrderAndRebuildTheMap) {
    SerializedDictionary<std::string, int> dictionary;
    dictionary["b"] = 2;
    dictionary["a"] = 1;
    // Writing "b" again replaces its value but keeps its first place, so the lists read b, a and
    // 3, 1.
    dictionary["b"] = 3;
    dictionary.OnBeforeSerialize();
    EXPECT_EQ(dictionary.keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(dictionary.values, (std::vector<int>{3, 1}));

    SerializedDictionary<std::string, int> copy;
    // Only the two lists are carried over; the map is rebuilt from them by OnAfterDeserialize.
    copy.keys = dictionary.keys;
    copy.values = dictionary.values;
    copy.OnAfterDeserialize();
    EXPECT_EQ(copy.At("b"), 3);
    EXPECT_EQ(copy.Size(), 2u);
    EXPECT_THROW(copy.At("c"), std::out_of_range);
}

TEST(SerializedDictionaryTest, DuplicateKeysAndShortValueListsFail) {
    SerializedDictionary<std::string, int> dictionary;
    dictionary.keys = {"x", "x"};
    dictionary.values = {1, 2};
    EXPECT_THROW(dictionary.OnAfterDeserialize(), std::invalid_argument);
    dictionary.keys = {"x", "y"};
    dictionary.values = {1};
    EXPECT_THROW(dictionary.OnAfterDeserialize(), std::invalid_argument);
    dictionary.keys = {"x"};
    dictionary.values = {1, 2};  // extra values are ignored
    EXPECT_NO_THROW(dictionary.OnAfterDeserialize());
    EXPECT_EQ(dictionary.Size(), 1u);
}

}  // namespace
}  // namespace kel
