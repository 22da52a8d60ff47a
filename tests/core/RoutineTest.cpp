/*
 * Drives coroutine step sequences through kel::Routine one Update at a time and checks what ran in
 * which frame. The bodies push short marks through a pointer into the fixture's log; Frame empties
 * that log, advances the routine once and hands back the marks of that frame. Game time stands at
 * a fixed step, so a wait's length can be counted in frames. Where order is not the question, the
 * tests count destructor calls, shared_ptr owners or heap allocations to see when coroutine frames
 * are created and freed.
 */
#include "core/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameTime.h"
#include "support/AllocationCounter.h"

namespace {

using Log = std::vector<std::string>;

// Time source and manual step are shared by the whole process, so TearDown puts the earlier source
// back. With the source null, waits read the manual 0.2 per frame; the manual step ends at 0, not
// at its former value.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSource_ = kel::GameTime::GetSource();
        kel::GameTime::SetSource(nullptr);
        kel::GameTime::SetManualDeltaTime(0.2f);
    }
    void TearDown() override {
        kel::GameTime::SetSource(previousSource_);
        kel::GameTime::SetManualDeltaTime(0.0f);
    }

    // Runs one frame and answers what the routine logged in it.
    Log Frame(kel::Routine& routine, bool& finished) {
        log.clear();
        finished = routine.Update();
        return log;
    }

    Log log;

private:
    kel::GameTime::Source previousSource_ = nullptr;
};

// The log is held by pointer across suspensions, so it must outlive the routine. Frame therefore
// clears the same vector in place and returns a copy.
kel::StepSequence WaitThenTwoSteps(Log* log, float seconds) {
    log->push_back("a");
    co_yield kel::Routine::Wait(seconds);
    log->push_back("b");
    co_yield nullptr;
    log->push_back("c");
}

TEST_F(RoutineTest, WaitCountsGameTimeAndTheOuterStepFollowsInTheFrameItEnds) {
    kel::Routine routine(WaitThenTwoSteps(&log, 0.5f));
    bool finished = false;
    EXPECT_EQ(Frame(routine, finished), Log{"a"});
    // The wait adds 0.2, 0.4 and 0.6 in the next three frames and ends in the fourth.
    for (int frame = 2; frame <= 4; ++frame) {
        EXPECT_EQ(Frame(routine, finished), Log{}) << "frame " << frame;
        EXPECT_FALSE(finished);
    }
    EXPECT_EQ(Frame(routine, finished), Log{"b"});
    EXPECT_FALSE(finished);
    EXPECT_EQ(Frame(routine, finished), Log{"c"});
    EXPECT_TRUE(finished);
    EXPECT_TRUE(routine.done);
}

TEST_F(RoutineTest, WaitOfZeroOrLessEndsAtItsFirstStep) {
    // Even a wait with nothing to count takes a frame of its own: "b" comes in the second Update,
    // not together with "a".
    for (float seconds : {0.0f, -1.0f}) {
        kel::Routine routine(WaitThenTwoSteps(&log, seconds));
        bool finished = false;
        EXPECT_EQ(Frame(routine, finished), Log{"a"});
        EXPECT_EQ(Frame(routine, finished), Log{"b"}) << seconds;
    }
}

TEST_F(RoutineTest, WaitReadsTheInstalledTimeSource) {
    // An installed source takes precedence over the manual step of 0.2. At 0.2 a frame, the 1.5
    // second wait would still be running when "b" is expected in the fourth frame.
    kel::GameTime::SetSource([] { return 1.0f; });
    kel::Routine routine(WaitThenTwoSteps(&log, 1.5f));
    bool finished = false;
    Frame(routine, finished);                    // a, yields the wait
    EXPECT_EQ(Frame(routine, finished), Log{});  // t 1
    EXPECT_EQ(Frame(routine, finished), Log{});  // t 2
    EXPECT_EQ(Frame(routine, finished), Log{"b"});
}

kel::StepSequence Inner(Log* log) {
    log->push_back("i1");
    co_yield nullptr;
    log->push_back("i2");
}

kel::StepSequence Middle(Log* log) {
    log->push_back("m1");
    co_yield Inner(log);
    log->push_back("m2");
}

kel::StepSequence Outer(Log* log) {
    log->push_back("o1");
    co_yield Middle(log);
    log->push_back("o2");
}

TEST_F(RoutineTest, NestedSequencesRunInnermostFirstAndParentsResumeInTheSameFrame) {
    kel::Routine routine(Outer(&log));
    bool finished = false;
    EXPECT_EQ(Frame(routine, finished), Log{"o1"});
    EXPECT_EQ(Frame(routine, finished), Log{"m1"});
    EXPECT_EQ(Frame(routine, finished), Log{"i1"});
    EXPECT_FALSE(finished);
    // The fourth Update ends Inner, and each parent resumes at once instead of costing a frame.
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(Frame(routine, finished), (Log{"i2", "m2", "o2"}));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(Frame(routine, finished).empty());  // a finished routine stays finished
    EXPECT_TRUE(finished);
}

kel::StepSequence Empty() {
    co_return;
}

TEST_F(RoutineTest, EmptySequenceFinishesAtTheFirstUpdate) {
    kel::Routine routine(Empty());
    EXPECT_FALSE(routine.done);
    EXPECT_TRUE(routine.Update());
    EXPECT_TRUE(routine.done);

    kel::Routine none;
    EXPECT_TRUE(none.Update());
}

// The name is taken by value, so the coroutine frame owns a copy. A reference would dangle here,
// because the caller's string is gone before the first Update.
kel::StepSequence Greet(std::string name, Log* log) {
    log->push_back("hello " + name);
    co_yield nullptr;
    log->push_back("bye " + name);
}

TEST_F(RoutineTest, BodyStartsAtTheFirstUpdateAndKeepsItsOwnCopiesOfParameters) {
    kel::StepSequence sequence;
    {
        std::string name = "rex";
        sequence = Greet(name, &log);
        name = "changed";
    }
    EXPECT_TRUE(log.empty());  // created suspended
    kel::Routine routine(std::move(sequence));
    bool finished = false;
    EXPECT_EQ(Frame(routine, finished), Log{"hello rex"});
    EXPECT_EQ(Frame(routine, finished), Log{"bye rex"});
    EXPECT_TRUE(finished);
}

struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

// Depth 2 builds a chain of three frames with one Guard each. The endless loop keeps the innermost
// from finishing, so the guards can go just by destruction.
kel::StepSequence HoldsGuard(int* destroyed, int depth) {
    Guard guard{destroyed};
    if (depth > 0) co_yield HoldsGuard(destroyed, depth - 1);
    for (;;) co_yield nullptr;
}

TEST_F(RoutineTest, DestroyingARoutineDestroysEveryNestedFrame) {
    int destroyed = 0;
    {
        kel::Routine routine(HoldsGuard(&destroyed, 2));
        // Three updates are needed to start depths 2, 1 and 0, since each nested body begins one
        // frame after it is yielded; the last two step the innermost loop.
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(routine.Update());
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 3);
}

// The token copy lives in the coroutine frame until the frame is destroyed.
kel::StepSequence HoldsToken(std::shared_ptr<int> token) {
    co_yield nullptr;
    (void)token;
}

kel::StepSequence FinishedNestedThenLoop(std::shared_ptr<int> token) {
    co_yield HoldsToken(token);
    token.reset();
    // Looping on keeps the parent alive, so a falling owner count cannot come from the routine
    // having ended.
    for (;;) co_yield nullptr;
}

TEST_F(RoutineTest, FinishedNestedFrameIsFreedWhenItsParentMovesOn) {
    auto token = std::make_shared<int>(0);
    kel::Routine routine(FinishedNestedThenLoop(token));
    routine.Update();  // yields the nested sequence
    routine.Update();  // nested: first step
    // The three owners are the test's own pointer, the parameter in the parent's frame and the one
    // in the nested frame. The next Update frees the nested frame and resets the parent's copy,
    // which leaves one.
    EXPECT_EQ(token.use_count(), 3);
    routine.Update();  // nested ends, parent moves on
    EXPECT_EQ(token.use_count(), 1);
}

kel::StepSequence Throws(Log* log) {
    log->push_back("before");
    co_yield nullptr;
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ExceptionFromABodyLeavesThroughUpdateAndEndsTheRoutine) {
    kel::Routine routine(Throws(&log));
    EXPECT_FALSE(routine.Update());
    EXPECT_THROW(routine.Update(), std::runtime_error);
    EXPECT_TRUE(routine.Update());
}

kel::StepSequence Forever() {
    for (;;) {
        co_yield kel::Routine::Wait(10.0f);
        co_yield nullptr;
    }
}

TEST_F(RoutineTest, SteadyStepsDoNotAllocate) {
    kel::Routine routine(Forever());
    routine.Update();  // creates the wait's frame
    std::size_t before = kel_test::AllocationCount();
    // Twenty steps of 0.2 add up to 4 seconds, well short of the 10 second wait, so no new wait is
    // created while counting.
    for (int i = 0; i < 20; ++i) routine.Update();  // inside the wait
    EXPECT_EQ(kel_test::AllocationCount(), before);
}

}  // namespace

namespace {

// The allocation test above compares two equal counts, which a counter that never moved would also
// satisfy; here the count has to rise by exactly two.
TEST(AllocationCounterTest, CountsEveryNew) {
    std::size_t before = kel_test::AllocationCount();
    auto p = std::make_unique<int>(1);
    kel::StepSequence sequence = kel::Routine::Wait(1.0f);  // a coroutine frame
    EXPECT_EQ(kel_test::AllocationCount(), before + 2);
}

}  // namespace
