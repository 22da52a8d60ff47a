/*
 * Exercises routines written as C++ coroutines, which a host component steps once per engine frame
 * after taking the first step at the start. The routines append to a log owned by the fixture, and
 * Frame returns what a single frame added, so the expectations pin down the order of steps as well
 * as their number. Further cases cover starting and stopping routines from inside a step,
 * exceptions, waits on game time and the end of the host.
 */
#include "core/EasyCoroutine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Time.h"
#include "support/EngineTestConfig.h"

namespace {

using Log = std::vector<std::string>;

class EasyCoroutineTest : public ::testing::Test {
protected:
    EasyCoroutineTest() { kel::RegisterCoreKitComponents(); }

    // Runs one frame and answers what was logged in it.
    Log Frame() {
        // Drops entries made since the last frame, such as first steps that ran when a routine was
        // started.
        log.clear();
        engine.RunFrame();
        return log;
    }

    engine::Engine engine{enginetest::HeadlessConfig(0.25f)};
    Log log;
};

// The name is taken by value because the coroutine keeps its parameters across the yield; a
// reference to a caller's temporary would dangle by the second step. The log is only pointed to
// and must outlive the routine.
kel::StepSequence Steps(Log* log, std::string name) {
    log->push_back(name + "1");
    co_yield nullptr;
    log->push_back(name + "2");
}

TEST_F(EasyCoroutineTest, RunMakesAHostTakesTheFirstStepAtOnceAndOnePerFrameAfter) {
    engine::Ref<kel::EasyCoroutine> host = kel::EasyCoroutine::Run(Steps(&log, "a"), false);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->GetGameObject().GetName(), "EasyCoroutine");
    EXPECT_EQ(log, Log{"a1"}) << "the first step runs inside Run";
    EXPECT_EQ(host->RunningCount(), 1);
    EXPECT_EQ(Frame(), Log{"a2"});
    EXPECT_EQ(host->RunningCount(), 0);
    EXPECT_EQ(Frame(), Log{});
    EXPECT_TRUE(host) << "the host stays after its routine ends";

    // Each Run makes a new host. The second argument decides whether it is placed in the scene of
    // survivors, as here, or not.
    engine::Ref<kel::EasyCoroutine> other = kel::EasyCoroutine::Run(Steps(&log, "b"), true);
    EXPECT_NE(other.Get(), host.Get());
    EXPECT_EQ(other->GetGameObject().GetScene(), &engine.GetLifecycle().Survivors());
    EXPECT_NE(host->GetGameObject().GetScene(), &engine.GetLifecycle().Survivors());
}

// Its second step starts one routine on the given host and one on a new host. Both take their
// first step within the call, so their lines come before outer2.
kel::StepSequence StartsAnother(Log* log, kel::EasyCoroutine* host) {
    log->push_back("outer1");
    co_yield nullptr;
    host->StartRoutine(Steps(log, "inner"));
    kel::EasyCoroutine::Run(Steps(log, "elsewhere"), false);
    log->push_back("outer2");
    co_yield nullptr;
    log->push_back("outer3");
}

// Started from a step inside the host's Update: the first step runs inside that step, the second one frame
// later, not again in the frame that started it.
TEST_F(EasyCoroutineTest, RoutineStartedDuringAnUpdateTakesItsSecondStepInTheNextFrame) {
    engine::GameObject& object = engine::GameObject::Create("host");
    auto& host = object.AddComponent<kel::EasyCoroutine>();
    host.StartRoutine(StartsAnother(&log, &host));
    EXPECT_EQ(log, Log{"outer1"});
    EXPECT_EQ(Frame(), (Log{"inner1", "elsewhere1", "outer2"}));
    // The shared host steps its routines in the order they were started, then the newer host steps
    // its own.
    EXPECT_EQ(Frame(), (Log{"outer3", "inner2", "elsewhere2"}));
    EXPECT_EQ(Frame(), Log{});
}

kel::StepSequence Empty() {
    co_return;
}

// The co_yield is never reached, but it makes the function a coroutine. Without it the throw would
// leave the plain call before Run was entered.
kel::StepSequence ThrowsAtOnce(Log* log) {
    log->push_back("throwing");
    throw std::runtime_error("bad first step");
    co_yield nullptr;
}

TEST_F(EasyCoroutineTest, ARoutineThatEndsOrThrowsInItsFirstStepIsGoneWhenRunReturns) {
    engine::Ref<kel::EasyCoroutine> ended = kel::EasyCoroutine::Run(Empty(), false);
    EXPECT_EQ(ended->RunningCount(), 0);
    engine::Ref<kel::EasyCoroutine> failed = kel::EasyCoroutine::Run(ThrowsAtOnce(&log), false);
    EXPECT_EQ(log, Log{"throwing"});
    EXPECT_EQ(failed->RunningCount(), 0);
    EXPECT_EQ(Frame(), Log{});
    EXPECT_TRUE(ended && failed) << "the hosts stay";
}

kel::StepSequence WaitsHalfASecond(Log* log) {
    log->push_back("before");
    co_yield kel::Routine::Wait(0.5f);
    log->push_back("after");
}

TEST_F(EasyCoroutineTest, WaitRunsOnTheEnginesGameTime) {
    kel::EasyCoroutine::Run(WaitsHalfASecond(&log), false);
    EXPECT_EQ(log, Log{"before"});
    EXPECT_EQ(Frame(), Log{});  // t 0.25
    EXPECT_EQ(Frame(), Log{});  // t 0.5
    // The 0.5 s are used up at the second frame of 0.25 s, and the routine goes on in the one
    // after.
    EXPECT_EQ(Frame(), Log{"after"});

    // Game time is scaled time.
    engine::Time::SetTimeScale(0.5f);
    kel::EasyCoroutine::Run(WaitsHalfASecond(&log), false);
    // At half scale a frame adds 0.125 s, so the wait takes four frames and the routine resumes in
    // the fifth.
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(Frame(), Log{}) << frame;
    EXPECT_EQ(Frame(), Log{"after"});
}

// The loop has no exit, so the token held in the coroutine's parameters is released only when the
// coroutine itself is destroyed.
kel::StepSequence HoldsToken(std::shared_ptr<int> token) {
    for (;;) co_yield kel::Routine::Wait(100.0f);
    (void)token;
}

kel::StepSequence Throws() {
    co_yield nullptr;
    throw std::runtime_error("bad step");
}

TEST_F(EasyCoroutineTest, RoutinesDieWithTheirHostAndAThrowingRoutineStopsAlone) {
    auto token = std::make_shared<int>(0);
    engine::Ref<kel::EasyCoroutine> host = kel::EasyCoroutine::Run(HoldsToken(token), false);
    host->StartRoutine(Throws());
    host->StartRoutine(Steps(&log, "c"));
    EXPECT_EQ(Frame(), Log{"c2"}) << "the routine after the throwing one still steps";
    // The throwing routine was dropped and the logging one finished, which leaves the waiting one.
    EXPECT_EQ(host->RunningCount(), 1);
    EXPECT_EQ(token.use_count(), 2);
    engine::Destroy(host->GetGameObject());
    // The frame carries out the destruction. A use count back at 1 proves that the suspended
    // coroutine was destroyed along with its host.
    Frame();
    EXPECT_FALSE(host);
    EXPECT_EQ(token.use_count(), 1);
}

// Stops the very routine that is executing. A running coroutine may not be destroyed, so its state
// has to last until the co_yield suspends it.
kel::StepSequence StopsItsHost(Log* log, kel::EasyCoroutine* host) {
    log->push_back("stop");
    host->StopAllRoutines();
    co_yield nullptr;
    log->push_back("never");
}

TEST_F(EasyCoroutineTest, StopAllRoutinesFromInsideAStep) {
    engine::Ref<kel::EasyCoroutine> host = kel::EasyCoroutine::Run(Steps(&log, "d"), false);
    host->StartRoutine(StopsItsHost(&log, host.Get()));
    EXPECT_EQ(log, (Log{"d1", "stop"}));
    // The routine that had logged d1 was waiting for its second step and is dropped too, so d2
    // never appears.
    EXPECT_EQ(host->RunningCount(), 0);
    EXPECT_EQ(Frame(), Log{});
}

}  // namespace
