// Counts heap allocations through a replaced global operator new, so it is its own executable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <filesystem>
#include <string>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/WidgetComponents.h"

// The replacement pairs malloc with free on purpose; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gAllocations{0};
}

// Every plain and nothrow form is replaced, so libraries that mix them (LLVM inside the GL driver) stay
// paired.
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace engine {
namespace {

// Whole frames of the sample scene: pump, widget pass with a held pointer, particles, drawing of the scene,
// the burst and the widgets (text included), frame copies for a screenshot.
TEST(PlatformAlloc, SteadyStateFramesAllocateNothing) {
    for (RunMode mode : {RunMode::Offscreen, RunMode::Null}) {
        SCOPED_TRACE(std::string(RunModeName(mode)));
        PlatformOptions o;
        o.mode = mode;
        o.audio = false;
        o.engine.deterministic = true;
        o.engine.contentRoot = std::string(PAWPATH_SOURCE_DIR) + "/content";
        o.engine.dataDir =
            std::filesystem::temp_directory_path() / ("pawpath_platform_alloc_" + std::to_string(getpid()));
        Platform platform(o);
        platform.renderer().keepLastFrame = true;
        SceneManager::LoadScene("scenes/widget_sample.json");
        auto* rt = dynamic_cast<RectTransform*>(&GameObject::Find("Play Button")->GetTransform());
        ASSERT_NE(rt, nullptr);
        int clicks = 0;
        GameObject::Find("Play Button")->GetComponent<ButtonComponent>()->onClick.AddListener([&] {
            ++clicks;
        });
        auto click = [&] {
            const UIRect r = rt->ScreenRect();
            const glm::vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            platform.input().PressAt(c);
            platform.engine().RunFrame();
            platform.input().ReleaseAt(c);
            platform.engine().RunFrame();
        };
        platform.engine().Run(70);  // past the burst's first cycle
        click();
        platform.engine().Run(5);

        // Held on the button (its pressed tint drawn), then idle. A click itself may allocate: the button's
        // handler list is invoked on a copy, so handlers can change it.
        const UIRect r = rt->ScreenRect();
        const glm::vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        platform.input().PressAt(c);
        platform.engine().Run(2);
        const long before = gAllocations.load();
        platform.engine().Run(60);
        platform.input().MoveTo(c + glm::vec2(3, 0));
        platform.engine().Run(10);
        EXPECT_EQ(gAllocations.load() - before, 0);
        platform.input().ReleaseAt(c);
        platform.engine().Run(1);
        EXPECT_EQ(clicks, 2);
    }
}

}  // namespace
}  // namespace engine
