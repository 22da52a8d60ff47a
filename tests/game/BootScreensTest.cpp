// The boot as a player sees it, drawn offscreen frame by frame: the splash from the first frame, the loading
// screen whose bar fills during the load and runs on towards full, then the level.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/PresentationDrawer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/boot/SceneLoaderMono.h"
#include "game/boot/Startup.h"

namespace game_test {
namespace {

bool Near(const uint8_t* p, const glm::vec3& c, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - static_cast<int>(std::lround(c[i] * 255.0f))) > tolerance) return false;
    return true;
}

// The loading screen's colours (resources/LoadingUI.json).
const glm::vec3 kPaw{0.55f, 0.33f, 0.2f};
const glm::vec3 kBar{0.93f, 0.52f, 0.24f};

TEST(BootScreens, NoBlankFrameAndTheDrawnBarOnlyRises) {
    engine::RenderSubsystem render{engine::WindowSettings{engine::RunMode::Offscreen, 540, 960}};
    ASSERT_EQ(render.GetWindow().GetMode(), engine::RunMode::Offscreen)
        << render.GetWindow().GetFallbackReason();
    render.GetRenderer().keepLastFrame = true;
    engine::Input input;
    const auto data = std::filesystem::temp_directory_path() / "pawpath_boot_screens_data";
    std::filesystem::remove_all(data);
    game::GameHost::Options options;
    options.config.contentRoot = SourceDir() + "/content";
    options.config.dataDir = data;
    options.config.deterministic = true;
    options.render = &render;
    game::GameHost host(options, input);
    engine::PresentationDrawer drawer(host.Widgets(), host.Engine().GetAssets());
    render.AddHook(engine::RenderSubsystem::Stage::Overlay, [&](engine::Renderer& r) { drawer.Draw(r); });
    game::Startup(host.Engine());

    const glm::ivec2 pawPad{270, 650};  // the paw's pad, above the title
    engine::UIRect bar{};
    std::vector<float> drawnFill;  // per frame, from the pixels of the bar's middle row
    float belowLoadShare = 0.0f;
    int levelFrames = 0;
    for (int frame = 1; frame <= 200 && levelFrames < 3; ++frame) {
        host.RunFrame();
        const engine::Image& img = render.GetRenderer().LastFrame();
        if (auto* loader = engine::FindObjectOfType<game::SceneLoaderMono>(); loader && bar.width == 0.0f)
            if (game::LoadingUIMono* ui = loader->LoadingUI().Get())
                bar = static_cast<engine::RectTransform&>(ui->bar->GetTransform()).ScreenRect();
        const bool loaded = engine::SceneManager::GetActiveScene().GetName() == "Level1";
        const bool covered = loaded && engine::GameObject::Find("SceneLoader") == nullptr;
        if (covered) {
            ++levelFrames;
            continue;
        }
        ASSERT_TRUE(Near(img.At(pawPad.x, pawPad.y), kPaw, 12)) << "frame " << frame << " shows no paw";
        if (bar.width == 0.0f) continue;
        int filled = 0;
        const int y = static_cast<int>(bar.y + bar.height * 0.5f);
        for (int x = static_cast<int>(bar.x); x < static_cast<int>(bar.x + bar.width); ++x)
            if (Near(img.At(x, y), kBar, 40)) ++filled;
        drawnFill.push_back(static_cast<float>(filled) / bar.width);
        // The load's share of the bar ends at 0.25; the half second after the load starts above it.
        if (drawnFill.back() < 0.25f) belowLoadShare = std::max(belowLoadShare, drawnFill.back());
    }
    ASSERT_EQ(levelFrames, 3) << "the level shows once the loading screen is gone";
    ASSERT_GE(drawnFill.size(), 30u);
    for (std::size_t i = 1; i < drawnFill.size(); ++i) EXPECT_GE(drawnFill[i] + 0.01f, drawnFill[i - 1]) << i;
    EXPECT_GT(belowLoadShare, 0.05f) << "the bar moves while the level loads";
    // The last loading frame shows the last fill the loader set, one frame's step short of full (the frame
    // after it sets full and removes the screen).
    const float lastSet = 1.0f - (1.0f - game::SceneLoaderMono::kLoadShare) * options.config.fixedFrameTime /
                                     game::SceneLoaderMono::kFillSeconds;
    EXPECT_NEAR(drawnFill.back(), lastSet, 0.01f) << "the bar is drawn as this frame's update left it";
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace game_test
