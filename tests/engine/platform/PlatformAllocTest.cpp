// Counts heap allocations through the counting operator new of tests/support, so it is its own executable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/WidgetComponents.h"
#include "support/AllocationCounter.h"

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
        platform.GetRenderer().keepLastFrame = true;
        SceneManager::LoadScene("scenes/widget_sample.json");
        auto* rt = dynamic_cast<RectTransform*>(&GameObject::Find("Play Button")->GetTransform());
        ASSERT_NE(rt, nullptr);
        int clicks = 0;
        GameObject::Find("Play Button")->GetComponent<ButtonComponent>()->onClick.AddListener([&] {
            ++clicks;
        });
        auto centre = [&] {
            const UIRect r = rt->ScreenRect();
            return glm::vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        };
        auto click = [&] {
            const glm::vec2 c = centre();
            platform.GetInput().PressAt(c);
            platform.GetEngine().RunFrame();
            platform.GetInput().ReleaseAt(c);
            platform.GetEngine().RunFrame();
        };
        platform.GetEngine().Run(70);  // past the burst's first cycle
        click();
        platform.GetEngine().Run(5);

        // Held on the button (its pressed tint drawn), then idle. A click itself may allocate: the button's
        // handler list is invoked on a copy, so handlers can change it.
        const glm::vec2 c = centre();
        platform.GetInput().PressAt(c);
        platform.GetEngine().Run(2);
        const std::size_t before = kel_test::AllocationCount();
        platform.GetEngine().Run(60);
        platform.GetInput().MoveTo(c + glm::vec2(3, 0));
        platform.GetEngine().Run(10);
        EXPECT_EQ(kel_test::AllocationCount() - before, 0u);
        platform.GetInput().ReleaseAt(c);
        platform.GetEngine().Run(1);
        EXPECT_EQ(clicks, 2);
    }
}

}  // namespace
}  // namespace engine
