// Steady-state frames allocate nothing: every allocation of this program passes through the counting
// operator new of tests/support.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Overrides the three per-frame callbacks, so a measured frame covers the fixed, normal and late
// passes as well as a transform write.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::DeltaTime(); }
    void FixedUpdate() override { angle -= 0.001f; }
    void LateUpdate() override { GetTransform().SetLocalEulerAngles({0, angle, 0}); }
};
// Sets an execution order where Spinner sets none, so the run also covers ordered components.
struct Early : Component {
    static constexpr int kExecutionOrder = -1000;
    int n = 0;
    void Update() override { ++n; }
};

TEST(SteadyState, FramesAllocateNothingOnceWarm) {
    Engine engine{enginetest::TestConfig()};
    for (int i = 0; i < 200; ++i) {
        GameObject& go = GameObject::Create("spinner");
        go.AddComponent<Spinner>();
        go.AddComponent<Early>();
        // Turns off indices 0, 3, ... 198: 67 of the 200 objects, leaving 133 active.
        if (i % 3 == 0) go.SetActive(false);
    }
    for (int i = 0; i < 5; ++i) engine.RunFrame();  // warm-up: starts, buffers
    // Read after the warm-up, so the difference covers the 100 measured frames alone.
    const std::size_t before = kel_test::AllocationCount();
    for (int i = 0; i < 100; ++i) engine.RunFrame();
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
}

}  // namespace
