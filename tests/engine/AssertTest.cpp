// PAWPATH_ASSERT stops the program on a broken invariant and says which; test builds keep it on.
#include "engine/Assert.h"

#include <gtest/gtest.h>

namespace {

TEST(PawpathAssertDeathTest, ABrokenInvariantStopsWithTheConditionAndPlace) {
    int evaluated = 0;
    PAWPATH_ASSERT(++evaluated == 1);  // on in this build: the condition runs once
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(PAWPATH_ASSERT(evaluated == 2),
                 "AssertTest.cpp:[0-9]+: internal check failed: evaluated == 2");
}

}  // namespace
