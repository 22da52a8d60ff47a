/*
 * Fills an array of capacity 2 with five elements, so it doubles to 4 and then 8, and checks both
 * refusals.
 */
#include <gtest/gtest.h>

#include "ecs/ECSDynamicArray.h"

TEST(ECSDynamicArray, GrowthDoublesAndKeepsElements) {
    kel::ECSDynamicArray<int> array(2);
    for (int i = 0; i < 5; ++i) array.Add() = i * 10;
    EXPECT_EQ(array.numberOfItems, 5);
    EXPECT_EQ(array.Capacity(), 8);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(array[i], i * 10);
    EXPECT_THROW(array[8], std::out_of_range);
    EXPECT_THROW(kel::ECSDynamicArray<int>(0), std::invalid_argument);
}
