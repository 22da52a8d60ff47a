/*
 * Runs jump tweens on real engine transforms, stepping a headless engine and then advancing the
 * runner by that frame's game time. The fixture puts a child under a parent that is both moved and
 * turned, so local and world positions differ and a mix-up of the two shows in the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameTime.h"
#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"
#include "tween/JumpInterpolation.h"
#include "tween/TweenRunner.h"

namespace {

using kel::JumpInterpolationExtension;

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

class TransformTweenTest : public ::testing::Test {
protected:
    // Declared before the objects so that it exists when they are created. A frame lasts 0.25 s: a
    // one-second jump is at its apex after two frames and lands on the fourth.
    engine::Engine engine{enginetest::HeadlessConfig(0.25f)};
    engine::GameObject& parent = engine::GameObject::Create("parent");
    engine::GameObject& child = engine::GameObject::Create("child");

    TransformTweenTest() {
        parent.GetTransform().SetPosition({10, 0, 0});
        parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        child.GetTransform().SetLocalPosition({1, 0, 0});
    }

    // Advances the runner by each frame's game time, as the tween driver does.
    bool Frames(kel::TweenRunner& runner, int count) {
        bool finished = false;
        for (int i = 0; i < count; ++i) {
            engine.RunFrame();
            finished = runner.UpdateForward(kel::GameTime::DeltaTime());
        }
        // The answer of the last frame only; a count of 0 gives false.
        return finished;
    }
};

TEST_F(TransformTweenTest, LocalTweenMovesRelativeToTheParentAndWorldTweenIgnoresIt) {
    engine::Transform& t = child.GetTransform();
    kel::TweenRunner local = kel::TweenRunnerExtensions::Tween(t, true);
    JumpInterpolationExtension::Jump(local, 1.0f, {0, 2, 0});
    EXPECT_FALSE(Frames(local, 1));
    // Moved in the middle of the jump: the local path must still peak at (1, 0, 0) + (0, 2, 0).
    parent.GetTransform().SetPosition({20, 0, 0});
    EXPECT_FALSE(Frames(local, 1));  // apex at 0.5 s
    EXPECT_LT(Distance(t.GetLocalPosition(), {1, 2, 0}), 1e-4f);
    EXPECT_TRUE(Frames(local, 2));
    EXPECT_LT(Distance(t.GetLocalPosition(), {1, 0, 0}), 1e-4f);

    const glm::vec3 startWorld = t.GetPosition();
    kel::TweenRunner world(t, false);
    JumpInterpolationExtension::Jump(world, 1.0f, {0, 2, 0});
    Frames(world, 1);
    // The same kind of move under a world tween must not show in the world position at the apex.
    parent.GetTransform().SetPosition({30, 0, 0});
    Frames(world, 1);
    EXPECT_LT(Distance(t.GetPosition(), startWorld + glm::vec3(0, 2, 0)), 1e-4f);
}

TEST_F(TransformTweenTest, DestroyedObjectIsLeftAloneAndCallbacksStillFire) {
    std::vector<std::string> fired;
    kel::TweenRunner runner(child.GetTransform(), false);
    JumpInterpolationExtension::Jump(runner, 1.0f, {0, 2, 0}).AddCallback([&] { fired.push_back("end"); });
    Frames(runner, 1);
    engine::Destroy(child);
    // Five frames in all make 1.25 s, so the callback at 1 s is due although the target is gone.
    EXPECT_TRUE(Frames(runner, 4));
    EXPECT_EQ(fired, std::vector<std::string>{"end"});
}

}  // namespace
