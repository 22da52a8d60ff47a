#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

// The replacement pairs malloc with free on purpose; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::DeltaTime(); }
    void FixedUpdate() override { angle -= 0.001f; }
    void LateUpdate() override { GetTransform().SetLocalEulerAngles({0, angle, 0}); }
};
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
        if (i % 3 == 0) go.SetActive(false);
    }
    for (int i = 0; i < 5; ++i) engine.RunFrame();  // warm-up: starts, buffers
    const long before = gAllocations.load();
    for (int i = 0; i < 100; ++i) engine.RunFrame();
    EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
