// Counts heap allocations through the counting operator new of tests/support, so it is its own executable.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderSubsystem.h"
#include "support/AllocationCounter.h"
#include "support/EngineTestConfig.h"

namespace engine {
namespace {

TEST(RenderAlloc, SteadyStateFramesAllocateNothing) {
    // Both modes must pass. Null goes through the same engine frames without drawing, so a failure
    // there points away from the drawing code.
    for (RunMode mode : {RunMode::Offscreen, RunMode::Null}) {
        SCOPED_TRACE(std::string(RunModeName(mode)));
        RenderSubsystem render({mode});
        render.GetRenderer().keepLastFrame = true;  // a --screenshot run copies every frame back
        Engine engine(enginetest::TestConfig());
        engine.AddSubsystem(render);
        GameObject& cam = GameObject::Create("cam");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 10, -10});
        cam.GetTransform().SetEulerAngles({45, 0, 0});
        cam.AddComponent<CameraComponent>();
        GameObject::Create("sun").AddComponent<Light>();
        // Fifty objects fill a grid ten wide and five deep: i = 37 lands at x = 7 - 5 = 2 and z =
        // 3.
        for (int i = 0; i < 50; ++i) {
            GameObject& go = GameObject::Create("cube");
            go.GetTransform().SetPosition({static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10)});
            auto& mr = go.AddComponent<MeshRenderer>();
            // Odd numbers take the cube and even ones the sphere, so fifty renderers use two
            // shared meshes, 25 each, and batching has something to gather.
            mr.mesh = SharedPrimitiveMesh(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere);
            mr.material.color = glm::vec4(0.5f, 0.2f, 0.1f * static_cast<float>(i % 10), 1.0f);
        }
        render.AddHook(RenderSubsystem::Stage::Overlay, [](Renderer& r) {
            r.DrawRect({10, 10, 100, 40}, {0, 0, 0, 0.5f});
            r.DrawText("Level 12", {10, 10, 100, 40}, 20, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
        });
        engine.Run(5);  // uploads, text rasterising and buffers grow here
        const std::size_t before = kel_test::AllocationCount();
        engine.Run(20);
        // The warm-up frames are left out of the difference. What remains covers twenty frames, so
        // one allocation in a single frame is enough to fail.
        EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
    }
}

}  // namespace
}  // namespace engine
