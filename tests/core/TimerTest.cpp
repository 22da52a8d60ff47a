/*
 * Steps kel::Timer by hand with chosen frame lengths and checks its two ways of running: Update
 * stops at the duration, while UpdateLooped wraps round and carries the remainder over.
 */
#include "core/Timer.h"

#include <gtest/gtest.h>

namespace {

TEST(TimerTest, UpdateAnswersTrueOnlyFromTheCallAfterReachingTheDuration) {
    kel::Timer timer(1.0f);
    EXPECT_FALSE(timer.Update(0.6f));
    EXPECT_FLOAT_EQ(timer.TimePassed(), 0.6f);
    EXPECT_FALSE(timer.Done());

    EXPECT_FALSE(timer.Update(0.6f));  // capped at the duration, still false
    EXPECT_FLOAT_EQ(timer.TimePassed(), 1.0f);
    EXPECT_TRUE(timer.Done());
    EXPECT_FLOAT_EQ(timer.NormalizedTime(), 1.0f);

    // The time already stood at 1.0 when this call began, hence the true answer.
    EXPECT_TRUE(timer.Update(0.6f));
    EXPECT_FLOAT_EQ(timer.TimePassed(), 1.0f);

    timer.Restart();
    EXPECT_FALSE(timer.Done());
    EXPECT_FALSE(timer.Update(0.25f));
    EXPECT_FLOAT_EQ(timer.NormalizedTime(), 0.25f);
}

TEST(TimerTest, UpdateLoopedWrapsAndAnswersTrueInTheCompletingCall) {
    kel::Timer timer(1.0f);
    // With a period of 1, the second step reaches 1.2 and keeps 0.2; the fourth reaches 1.4 and
    // keeps 0.4.
    const struct {
        bool result;
        float timer;
    } expected[] = {{false, 0.6f}, {true, 0.2f}, {false, 0.8f}, {true, 0.4f}};
    for (const auto& step : expected) {
        EXPECT_EQ(timer.UpdateLooped(0.6f), step.result);
        EXPECT_NEAR(timer.TimePassed(), step.timer, 1e-5f);
    }
    // A frame longer than several periods still lands inside one period.
    EXPECT_TRUE(timer.UpdateLooped(3.3f));
    // From 0.4 the step reaches 3.7, and three whole periods drop out.
    EXPECT_NEAR(timer.TimePassed(), 0.7f, 1e-5f);
}

TEST(TimerTest, ZeroDurationIsAlwaysDoneAndNeverProducesNaN) {
    kel::Timer timer(0.0f);
    // Dividing 0 by 0 would give NaN, so a zero duration counts as complete.
    EXPECT_FLOAT_EQ(timer.NormalizedTime(), 1.0f);
    EXPECT_TRUE(timer.Done());
    EXPECT_TRUE(timer.Update(0.1f));
    EXPECT_TRUE(timer.UpdateLooped(0.1f));
    EXPECT_FLOAT_EQ(timer.TimePassed(), 0.0f);
    EXPECT_TRUE(timer.UpdateLooped(0.1f));
    EXPECT_FLOAT_EQ(timer.TimePassed(), 0.0f);
}

TEST(TimerTest, ToStringIsElapsedSlashDuration) {
    kel::Timer timer(1.5f);
    EXPECT_EQ(timer.ToString(), "0/1.5");
    timer.Update(0.25f);
    EXPECT_EQ(timer.ToString(), "0.25/1.5");
}

}  // namespace
