// Offscreen pictures of a board, a bounce, the level-complete screen and the simulated adverts, written to
// the build folder for a person to look at; the checks make sure the frames show what they should.
#include <filesystem>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/AssetStore.h"
#include "engine/Transform.h"
#include "engine/platform/PresentationDrawer.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/level/LevelEndDetectionSystem.h"
#include "services/AdService.h"
#include "services/FakeAdPopup.h"
#include "services/RegisterServices.h"
#include "services/ServiceProvider.h"

namespace game_test {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    engine::RenderSubsystem render{
        engine::WindowSettings{engine::RunMode::Offscreen, 540, 960, "Pawpath", false, false}};
    FakeSceneFlow flow;
    engine::Input input;
    std::unique_ptr<game::GameHost> host;
    std::unique_ptr<engine::PresentationDrawer> drawer;
    std::filesystem::path outDir = std::filesystem::path(PAWPATH_BINARY_DIR) / "screenshots";

    explicit ScreenshotTest(bool developmentMode = false) {
        game::SceneFlow::Install(&flow);
        flow.current = 1;
        render.GetRenderer().keepLastFrame = true;
        game::GameHost::Options options;
        options.config.contentRoot = SourceDir() + "/content";
        options.config.dataDir = std::filesystem::temp_directory_path() / "pawpath_screens_data";
        options.config.deterministic = true;
        options.config.developmentMode = developmentMode;
        options.render = &render;
        host = std::make_unique<game::GameHost>(options, input);
        // The platform's drawer puts the widgets and particles over the 3D frame.
        drawer = std::make_unique<engine::PresentationDrawer>(host->Widgets(), host->Engine().GetAssets());
        render.AddHook(engine::RenderSubsystem::Stage::Overlay,
                       [this](engine::Renderer& r) { drawer->Draw(r); });
        std::filesystem::create_directories(outDir);
    }
    ~ScreenshotTest() override {
        host.reset();
        drawer.reset();
        game::SceneFlow::Install(nullptr);
    }
    void Shot(const std::string& name) {
        std::string error;
        ASSERT_TRUE(render.SaveScreenshot((outDir / name).string())) << name;
    }
    bool Resting(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        if (go == nullptr) return true;
        kel::Entity e = go->GetComponent<kel::GameObjectEntity>()->entity;
        return !e.HasComponent<game::DogMoveComp>();
    }
    glm::vec2 DogPoint(const std::string& name) {
        engine::Transform* body = engine::GameObject::Find(name)->GetTransform().Find("body");
        const glm::vec3 p = engine::CameraComponent::GetMain()->WorldToScreenPoint(body->GetPosition());
        return {p.x, p.y};
    }
};

TEST_F(ScreenshotTest, BoardBounceAndLevelComplete) {
    ASSERT_EQ(render.GetWindow().GetMode(), engine::RunMode::Offscreen)
        << render.GetWindow().GetFallbackReason();
    host->LoadScene("levels/Level1.json");
    host->RunFrames(20);
    Shot("board.png");  // with the tutorial's hand and highlight on "Dog (2)"

    // The settings button, top right, opens the panel over the paused board; a second tap closes it.
    const glm::vec2 settingsButton{540 - 22 - 42, 960 - 30 - 42};
    host->Tap(settingsButton);
    host->RunFrames(1);
    Shot("settings_mid.png");
    host->RunFrames(19);
    ASSERT_TRUE(host->Controller()->State().paused);
    Shot("settings.png");
    host->Tap(settingsButton);
    host->RunFrames(20);
    ASSERT_FALSE(host->Controller()->State().paused);

    // Level 1's tutorial: "Dog (2)", under the hand, runs into "Dog (1)" across its line and bounces red.
    host->Tap(DogPoint("Dog (2)"));
    ASSERT_TRUE(host->RunUntil(
        [&] {
            engine::GameObject* go = engine::GameObject::Find("Dog (2)");
            kel::Entity e = go->GetComponent<kel::GameObjectEntity>()->entity;
            return e.HasComponent<game::JumpBackComp>();
        },
        120));
    host->RunFrames(4);
    Shot("bounce.png");
    // The second tap sends it home, and the tutorial lets every dog play.
    host->RunUntil([&] { return Resting("Dog (2)"); }, 200);
    host->RunFrames(40);
    Shot("tutorial_second_tap.png");
    host->Tap(DogPoint("Dog (2)"));
    host->RunFrames(2);
    host->RunUntil([&] { return Resting("Dog (2)"); }, 200);
    host->RunFrames(40);

    for (const char* d : {"Dog (1)", "Dog (3)", "Dog (2)"}) {
        host->RunUntil([&] { return Resting(d); }, 200);
        host->Tap(DogPoint(d));
        const bool gone = host->RunUntil([&] { return engine::GameObject::Find(d) == nullptr; }, 300);
        engine::GameObject* left = engine::GameObject::Find(d);
        EXPECT_TRUE(gone) << d << " at " << (left ? left->GetTransform().GetPosition().z : 0.0f)
                          << " walking " << (left && !Resting(d));
    }
    ASSERT_TRUE(
        host->RunUntil([&] { return engine::GameObject::Find("LevelComplete(Clone)") != nullptr; }, 400));
    host->RunFrames(20);
    Shot("level_complete.png");
    host->RunFrames(25);
    Shot("win_coins.png");  // the stars' coins on their way to the counter

    // Only the developer's F cheat fails a level; its screen should read as well as the complete one.
    host->LoadScene("levels/Level1.json");
    host->RunFrames(2);
    host->Controller()->sm->Get<game::LevelEndDetectionSystem>().triggerLevelFail = true;
    ASSERT_TRUE(
        host->RunUntil([&] { return engine::GameObject::Find("LevelFailed(Clone)") != nullptr; }, 120));
    host->RunFrames(20);
    Shot("level_failed.png");
}

// The HUD's hint and level list over a board.
TEST_F(ScreenshotTest, HintAndLevelList) {
    flow.current = 3;
    flow.lastUnlocked = 6;
    host->LoadScene("levels/Level3.json");
    host->RunFrames(5);
    host->Tap({110 + 22, 960 - 70 - 22});  // hint, top left beside the restart, lower
    host->RunFrames(20);
    Shot("hint.png");
    host->Tap({110 + 22, 960 - 20 - 22});  // level list, top left beside the restart, upper
    host->RunFrames(20);
    Shot("level_list.png");
}

class AdvertScreenshotTest : public ScreenshotTest {
protected:
    AdvertScreenshotTest() : ScreenshotTest(true) {
        // The game's start-up brings the services; the test host does not.
        kel::RegisterServiceComponents();
        kel::ServiceProvider::LoadServices();
    }

    struct Rgb {
        int r, g, b;
        bool operator==(const Rgb&) const = default;
    };
    static Rgb Px(const engine::Image& img, glm::vec2 p) {
        const uint8_t* c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
        return {c[0], c[1], c[2]};
    }
    static bool Near(Rgb a, glm::vec3 want) {
        auto close = [](int got, float w) {
            return std::abs(got - static_cast<int>(w * 255.0f + 0.5f)) <= 10;
        };
        return close(a.r, want.r) && close(a.g, want.g) && close(a.b, want.b);
    }
    // Screen rectangle of an object of the live pop-up.
    static engine::UIRect RectOf(const std::string& path) {
        auto* popup = engine::FindObjectOfType<kel::FakeAdPopup>();
        if (popup == nullptr) throw std::logic_error("no pop-up on screen");
        engine::Transform* t = popup->GetTransform().Find(path);
        if (t == nullptr) throw std::logic_error("no " + path + " in the pop-up");
        return dynamic_cast<engine::RectTransform&>(*t).ScreenRect();
    }
    static glm::vec2 Centre(const engine::UIRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
    // Points of the level's frame that the pop-up's frame leaves as they were, on a 12 x 20 grid.
    static int Unchanged(const engine::Image& board, const engine::Image& shown, float fromY, float toY) {
        int same = 0;
        for (int gy = 0; gy < 20; ++gy)
            for (int gx = 0; gx < 12; ++gx) {
                const glm::vec2 p{(gx + 0.5f) * 540.0f / 12.0f, fromY + (gy + 0.5f) * (toY - fromY) / 20.0f};
                if (Px(board, p) == Px(shown, p)) ++same;
            }
        return same;
    }
};

// The three simulated adverts drawn over a level: the full-screen ones hide all of it, the banner only its
// bottom tenth, and each one's buttons show where the player is to press them.
TEST_F(AdvertScreenshotTest, SimulatedAdvertsCoverTheLevelAsRealOnesWould) {
    ASSERT_EQ(render.GetWindow().GetMode(), engine::RunMode::Offscreen)
        << render.GetWindow().GetFallbackReason();
    host->LoadScene("levels/Level1.json");
    host->RunFrames(20);
    const engine::Image board = render.GetRenderer().LastFrame();
    kel::AdService& ads = *kel::AdService::Instance();

    ASSERT_TRUE(ads.ShowInter(nullptr));
    host->RunFrames(2);
    Shot("ad_inter.png");
    const engine::Image& inter = render.GetRenderer().LastFrame();
    EXPECT_EQ(Unchanged(board, inter, 0.0f, 960.0f), 0);
    EXPECT_TRUE(Near(Px(inter, Centre(RectOf("Install")) + glm::vec2(-150, 0)), {0.22f, 0.78f, 0.36f}));
    host->Tap(Centre(RectOf("LoseCallbackButton")));
    host->RunFrames(2);

    ASSERT_TRUE(ads.ShowRewarded(nullptr));
    host->RunFrames(2);
    Shot("ad_rewarded.png");
    const engine::Image& rewarded = render.GetRenderer().LastFrame();
    EXPECT_EQ(Unchanged(board, rewarded, 0.0f, 960.0f), 0);
    EXPECT_TRUE(
        Near(Px(rewarded, Centre(RectOf("WatchedButton")) + glm::vec2(-180, 0)), {0.22f, 0.78f, 0.36f}));
    host->Tap(Centre(RectOf("LoseCallbackButton")));
    host->RunFrames(2);

    ads.ShowBanner();
    host->RunFrames(2);
    Shot("ad_banner.png");
    const engine::Image& banner = render.GetRenderer().LastFrame();
    const float height = ads.GetBannerHeight();
    EXPECT_FLOAT_EQ(height, 96.0f);
    EXPECT_EQ(Unchanged(board, banner, 0.0f, height), 0);
    EXPECT_GT(Unchanged(board, banner, height + 2.0f, 960.0f), 200);  // of 240: the board shows above it
    EXPECT_TRUE(Near(Px(banner, {300.0f, 6.0f}), {0.97f, 0.97f, 0.99f}));
}

}  // namespace
}  // namespace game_test
