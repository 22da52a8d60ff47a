#include <gtest/gtest.h>

#include "UiShowcaseFixture.h"
#include "support/AllocationCounter.h"

namespace game_test {
namespace {

// Once its coins have landed and its popup has closed, a frame of the showcase (the kit's systems, the
// pager, the endless list and the engine under them) allocates nothing.
TEST_F(UiShowcaseTest, SteadyFramesAllocateNothing) {
    Open();
    TapOn("PagerCanvas/Pager/Pages/Home/CollectButton");
    TapOn("PagerCanvas/Pager/Pages/Home/GiftButton");
    host->RunFrames(30);
    TapOn("DailyPopup(Clone)/Panel/Close");
    TapOn("HudCanvas/TabBar/LevelsTab");
    host->RunFrames(120);
    ASSERT_EQ(engine::GameObject::Find("DailyPopup(Clone)"), nullptr);
    const std::size_t before = kel_test::AllocationCount();
    host->RunFrames(60);
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace game_test
