/*
 * Checks how a runner plays its chain of interpolations and callbacks, with a fake transform and
 * hand-picked time steps instead of an engine. A test queues steps on the runner, advances it with
 * UpdateForward or ForceToEnd, then reads the target's fields and the list of fired names. Steps
 * play in the order they were added, and time left over from one flows into the next. The last two
 * cases look at allocations during steady play and at an easing curve.
 */
#include "tween/TweenRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeTransform.h"
#include "support/AllocationCounter.h"
#include "tween/Easing.h"
#include "tween/JumpInterpolation.h"

namespace {

using kel::JumpInterpolationExtension;
using kel_test::FakeTransform;

// Compares by distance, so float rounding below 1e-4 passes whatever its direction.
MATCHER_P(NearVec, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

// Moves in a straight line from the start it was given to `to`.
class MoveTo : public kel::IInterpolation {
public:
    MoveTo(glm::vec3 from, glm::vec3 to) : from_(from), to_(to) {}
    // Works from its own stored start and not from the position in state, so the same t gives the
    // same result however often it is called.
    void Update(kel::TweenState& state, float t) override { state.pos = from_ + (to_ - from_) * t; }

private:
    glm::vec3 from_, to_;
};

// Moves exactly as MoveTo does and differs only in its GenericInterpolation base, which the
// setup-state test needs for a step that leaves the setup position alone.
class GenericMove : public MoveTo, public kel::GenericInterpolation {
    using MoveTo::MoveTo;
};

class TweenRunnerTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeTransform> target = std::make_shared<FakeTransform>();
    std::vector<std::string> fired;

    // The lambda owns a copy of the name but refers to the fixture through this, so it must not be
    // called after the test has ended.
    std::function<void()> Fire(std::string name) {
        return [this, name] { fired.push_back(name); };
    }
};

TEST_F(TweenRunnerTest, JumpHopsInPlace) {
    target->localPosition = {1, 0, 3};
    kel::TweenRunner runner = kel::TweenRunnerExtensions::Tween(target, false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0});

    // The deltas add up to the jump's full second. A quarter of the way in, the height is 0.75 of
    // the 2 units, which gives 1.5.
    const struct {
        float delta;
        glm::vec3 pos;
        bool finished;
    } frames[] = {
        {0.25f, {1, 1.5f, 3}, false},  // h(0.25) = 0.75
        {0.25f, {1, 2, 3}, false},     // apex
        {0.5f, {1, 0, 3}, true},       // landed where it started
    };
    for (const auto& frame : frames) {
        EXPECT_EQ(runner.UpdateForward(frame.delta), frame.finished);
        EXPECT_THAT(target->localPosition, NearVec(frame.pos));
    }
    // Advancing a finished runner is allowed and answers true again.
    EXPECT_TRUE(runner.UpdateForward(0.1f));
}

TEST_F(TweenRunnerTest, LongFrameFinishesSeveralStepsAndFiresCallbacksInOrder) {
    kel::TweenRunner runner(target, false);
    runner.AddCallback(Fire("first"));
    JumpInterpolationExtension::Jump(runner, 0.5f, {0, 1, 0}).AddCallback(Fire("middle"));
    JumpInterpolationExtension::Jump(runner, 0.5f, {0, 4, 0}).AddCallback(Fire("last"));
    // Callbacks take no time, so the total is just the two jumps: 0.5 + 0.5 = 1.0.
    EXPECT_FLOAT_EQ(runner.runningTweens[0].tween.totalDuration, 1.0f);

    // 0.75 s: the first jump ends and 0.25 s flows into the second, which is at its apex.
    EXPECT_FALSE(runner.UpdateForward(0.75f));
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "middle"}));
    EXPECT_THAT(target->localPosition, NearVec(glm::vec3(0, 4, 0)));

    // Far more time than the 0.25 s that is left: the position must stop at the landing point.
    EXPECT_TRUE(runner.UpdateForward(3.0f));
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "middle", "last"}));
    EXPECT_THAT(target->localPosition, NearVec(glm::vec3(0, 0, 0)));
    EXPECT_TRUE(runner.UpdateForward(1.0f));
    // The extra advance after the end must not fire a callback a second time.
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TweenRunnerTest, JumpThenCallbackInOneLongFrame) {
    kel::TweenRunner runner(target, false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0}).AddCallback(Fire("done"));
    // The jump needs only 1 s of these 3; the surplus must neither carry the target past its
    // landing point nor swallow the callback behind it.
    EXPECT_TRUE(runner.UpdateForward(3.0f));
    EXPECT_EQ(fired, std::vector<std::string>{"done"});
    EXPECT_THAT(target->localPosition, NearVec(glm::vec3(0)));
}

TEST_F(TweenRunnerTest, CallbackAddedFirstFiresAtTheFirstAdvanceEvenWithZeroDelta) {
    kel::TweenRunner runner(target, false);
    runner.AddCallback(Fire("start"));
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0});
    // The callback sits at time zero, so it is due before any time has passed, while the jump
    // behind it keeps the runner unfinished.
    EXPECT_FALSE(runner.UpdateForward(0.0f));
    EXPECT_EQ(fired, std::vector<std::string>{"start"});
}

TEST_F(TweenRunnerTest, RunnerWithoutStepsFinishesAtItsFirstAdvance) {
    kel::TweenRunner runner(target, false);
    EXPECT_TRUE(runner.UpdateForward(0.0f));
}

TEST_F(TweenRunnerTest, ForceToEndPlaysTheRestAtOnce) {
    kel::TweenRunner runner(target, false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0}).AddCallback(Fire("a"));
    runner.AddInterpolation(2.0f, std::make_shared<MoveTo>(glm::vec3(0), glm::vec3(5, 0, 0)));
    runner.AddCallback(Fire("b"));
    // Half a second into a chain of 1 + 2 = 3 s: the jump is still in the air, so neither callback
    // is due.
    EXPECT_FALSE(runner.UpdateForward(0.5f));
    EXPECT_TRUE(fired.empty());

    runner.ForceToEnd();
    // The callbacks that are passed over on the way to the end still fire, in chain order, and the
    // target takes the final position of the last step.
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    EXPECT_THAT(target->localPosition, NearVec(glm::vec3(5, 0, 0)));
    EXPECT_TRUE(runner.UpdateForward(0.0f));
    EXPECT_EQ(fired.size(), 2u);

    // A chain made only of callbacks has no duration to skip, yet forcing it must still fire each
    // of them.
    kel::TweenRunner callbacksOnly(target, false);
    callbacksOnly.AddCallback(Fire("c")).AddCallback(Fire("d"));
    callbacksOnly.ForceToEnd();
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// The setup state says where the chain will stand once the steps added so far have played, so that
// a new step can start there before anything has run. It goes from (1, 0, 0) to (3, 0, 0) with the
// first move, and the generic step towards (9, 0, 0) leaves it there.
TEST_F(TweenRunnerTest, SetupStateMovesWithEachAddedStepUnlessGeneric) {
    target->localPosition = {1, 0, 0};
    kel::TweenRunner runner(target, false);
    EXPECT_THAT(runner.tweenSetupState.pos, NearVec(glm::vec3(1, 0, 0)));
    runner.AddInterpolation(1.0f, std::make_shared<MoveTo>(runner.tweenSetupState.pos, glm::vec3(3, 0, 0)));
    EXPECT_THAT(runner.tweenSetupState.pos, NearVec(glm::vec3(3, 0, 0)));
    runner.AddInterpolation(1.0f, std::make_shared<GenericMove>(glm::vec3(0), glm::vec3(9, 0, 0)));
    EXPECT_THAT(runner.tweenSetupState.pos, NearVec(glm::vec3(3, 0, 0)));
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 1, 0});  // hops from the setup position
    runner.AddCallback(Fire("x"));
    EXPECT_FLOAT_EQ(runner.runningTweens[0].tween.totalDuration, 3.0f);
    // Index 2 is the jump, after the two moves. The cast gives null for another type, and the
    // assertion then stops the test before the pointer is used.
    auto* jump = dynamic_cast<kel::JumpInterpolation*>(runner.runningTweens[0].tween.interpolations[2].get());
    ASSERT_NE(jump, nullptr);
    EXPECT_THAT(jump->startPos, NearVec(glm::vec3(3, 0, 0)));
}

TEST_F(TweenRunnerTest, StepsWriteOnlyWhatTheyAnimate) {
    kel::TweenRunner runner(target, false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0});
    // Advances once before the outside changes, so that they fall in the middle of the step and
    // not before its start.
    runner.UpdateForward(0.25f);
    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    target->localRotation = turned;  // someone else rotates and scales meanwhile
    target->localScale = glm::vec3(2.0f);
    runner.UpdateForward(0.25f);
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(target->localRotation, turned), 1.0f, 1e-5f);
    EXPECT_THAT(target->localScale, NearVec(glm::vec3(2.0f)));
    EXPECT_THAT(target->localPosition, NearVec(glm::vec3(0, 2, 0)));
}

TEST_F(TweenRunnerTest, LocalTweenFollowsTheParentAndWorldTweenIgnoresIt) {
    FakeTransform parent;
    parent.localPosition = {10, 0, 0};
    parent.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    for (bool isLocal : {true, false}) {
        auto child = std::make_shared<FakeTransform>(&parent);
        // Put back for the second pass, because the first one leaves the parent at x = 20.
        parent.localPosition = {10, 0, 0};
        child->localPosition = {1, 0, 0};
        // The parent's quarter turn about y takes (1, 0, 0) to (0, 0, -1), so the child starts at
        // (10, 0, -1) in the world.
        const glm::vec3 startWorld = child->GetPosition();
        kel::TweenRunner runner(child, isLocal);
        JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0});
        runner.UpdateForward(0.25f);
        parent.localPosition = {20, 0, 0};  // the parent moves during the tween
        runner.UpdateForward(0.25f);
        if (isLocal) {
            EXPECT_THAT(child->localPosition, NearVec(glm::vec3(1, 2, 0)));
        } else {
            // The world tween peaks at (10, 2, -1) although the parent has moved on to x = 20.
            EXPECT_THAT(child->GetPosition(), NearVec(startWorld + glm::vec3(0, 2, 0)));
        }
    }
}

TEST_F(TweenRunnerTest, DestroyedTargetIsLeftAloneButCallbacksStillFire) {
    kel::TweenRunner runner(target, false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0}).AddCallback(Fire("end"));
    runner.UpdateForward(0.25f);
    const int writes = target->writes;
    target->alive = false;
    EXPECT_TRUE(runner.UpdateForward(1.0f));
    // The chain runs to its end, but a dead target gets no further write of position or rotation.
    EXPECT_EQ(target->writes, writes);
    EXPECT_EQ(fired, std::vector<std::string>{"end"});
}

TEST_F(TweenRunnerTest, CallbackMayAppendStepsWhileTheChainPlays) {
    kel::TweenRunner runner(target, false);
    runner.AddCallback([&] {
        fired.push_back("grow");
        // Steps are appended while the runner is walking the chain, so the walk must cope with
        // storage that grows under it. The new steps also play in the same advance: 1 + 8 = 9
        // names.
        for (int i = 0; i < 8; ++i) runner.AddCallback(Fire("added"));
    });
    EXPECT_TRUE(runner.UpdateForward(0.0f));
    EXPECT_EQ(fired.size(), 9u);
}

TEST_F(TweenRunnerTest, SteadyFramesDoNotAllocate) {
    kel::TweenRunner runner(target, true);
    JumpInterpolationExtension::Jump(runner, 10.0f, {0, 2, 0});
    // The first advance stays out of the count, so that only steady play is measured.
    runner.UpdateForward(0.01f);
    std::size_t before = kel_test::AllocationCount();
    // Fifty steps of 0.01 s stay well inside the 10 s jump, so no step ends while allocations are
    // counted.
    for (int i = 0; i < 50; ++i) runner.UpdateForward(0.01f);
    EXPECT_EQ(kel_test::AllocationCount(), before);
}

TEST(EasingTest, SmoothStop2) {
    // The points lie on 1 - (1 - t)^2: at 0.5 that is 1 - 0.25 = 0.75.
    const struct { float t, expected; } cases[] = {{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(kel::Easing::SmoothStop2(c.t), c.expected) << c.t;
}

}  // namespace
