/*
 * Checks a typed key-value map that exists as one shared object: New empties it and hands back the
 * same instance, and Set chains on it. A key gets an integer hash when it is constructed; that
 * number identifies it in the map, and GetKey turns it back into text. Since the map is shared, a
 * reference kept from an earlier step sees whatever a later New or Set does.
 */
#include <gtest/gtest.h>

#include "services/CommonKeys.h"
#include "services/ParameterMap.h"

namespace kel {
namespace {

TEST(ParameterMapTest, NewEmptiesAndReturnsTheOneSharedMap) {
    ParameterMap& first = ParameterMap::New().Set(CommonKeys::LevelNo, 4);
    ASSERT_TRUE(first.Has(CommonKeys::LevelNo));
    // This call also empties what first refers to, so the check for LevelNo has to come before it.
    ParameterMap& second = ParameterMap::New();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Count(), 0u);
    EXPECT_EQ(second.ToString(), "Params: ");
}

TEST(ParameterMapTest, TextFormFollowsInsertionOrderAndSetReplacesInPlace) {
    auto& map = ParameterMap::New()
                    .Set(CommonKeys::EventName, "level_started_common")
                    .Set(CommonKeys::LevelNo, 2)
                    .Set(CommonKeys::LevelNo, 3);
    // LevelNo is set to 2 and then 3, yet appears once, in its first position with the later
    // value.
    EXPECT_EQ(map.ToString(), "Params: event_name_common_key:level_started_common, level_no_common_key:3, ");
    static const ParameterMapKey<bool> kFlag("flag");
    static const ParameterMapKey<float> kRatio("ratio");
    map.Set(kFlag, true).Set(kRatio, 0.25f);
    EXPECT_EQ(map.ToString(),
              "Params: event_name_common_key:level_started_common, level_no_common_key:3, "
              "flag:True, ratio:0.25, ");
}

// Keys are identities, not texts: a second key with the same text is another key.
TEST(ParameterMapTest, AKeyMadeAgainFromTheSameTextIsADifferentKey) {
    const ParameterMapKey<int> again("level_no_common_key");
    EXPECT_NE(again.hash, CommonKeys::LevelNo.hash);
    EXPECT_EQ(ParameterMap::GetKey(again.hash), "level_no_common_key");
    auto& map = ParameterMap::New().Set(CommonKeys::LevelNo, 3);
    EXPECT_FALSE(map.Has(again));
    // 99 shows that a failed TryGet writes 0 to the output and does not leave it untouched.
    int value = 99;
    EXPECT_FALSE(map.TryGet(again, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(map.TryGet(CommonKeys::LevelNo, value));
    EXPECT_EQ(value, 3);
}

TEST(ParameterMapTest, MissingKeysAndUnknownIdentifiersFail) {
    auto& map = ParameterMap::New();
    try {
        map.Get(CommonKeys::LevelType);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("level_type_common_key"), std::string::npos);
    }
    EXPECT_THROW(ParameterMap::GetKey(-1), std::out_of_range);
}

TEST(ParameterMapTest, CommonKeysAreRegisteredInOrder) {
    // These differences hold only while the three keys are constructed one after another with no
    // other key in between.
    EXPECT_EQ(CommonKeys::LevelNo.hash, CommonKeys::EventName.hash + 1);
    EXPECT_EQ(CommonKeys::LevelType.hash, CommonKeys::LevelNo.hash + 1);
    EXPECT_EQ(ParameterMap::GetKey(CommonKeys::EventName.hash), "event_name_common_key");
}

}  // namespace
}  // namespace kel
