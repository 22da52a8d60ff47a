// Offscreen pictures of a board, a bounce and the level-complete screen, written to the build folder for a
// person to look at; the checks only make sure the frames show something.
#include <filesystem>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/AssetStore.h"
#include "engine/Transform.h"
#include "engine/platform/PresentationDrawer.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"
#include "game/level/LevelEndDetectionSystem.h"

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

    ScreenshotTest() {
        game::SceneFlow::Install(&flow);
        flow.current = 1;
        render.renderer().keepLastFrame = true;
        game::GameHost::Options options;
        options.config.contentRoot = SourceDir() + "/content";
        options.config.dataDir = std::filesystem::temp_directory_path() / "pawpath_screens_data";
        options.config.deterministic = true;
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
        const glm::vec3 p = engine::CameraComponent::main()->WorldToScreenPoint(body->GetPosition());
        return {p.x, p.y};
    }
};

TEST_F(ScreenshotTest, BoardBounceAndLevelComplete) {
    ASSERT_EQ(render.window().mode(), engine::RunMode::Offscreen) << render.window().fallbackReason();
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

    // Only the developer's F cheat fails a level; its screen should read as well as the complete one.
    host->LoadScene("levels/Level1.json");
    host->RunFrames(2);
    host->Controller()->sm->Get<game::LevelEndDetectionSystem>().triggerLevelFail = true;
    ASSERT_TRUE(
        host->RunUntil([&] { return engine::GameObject::Find("LevelFailed(Clone)") != nullptr; }, 120));
    host->RunFrames(20);
    Shot("level_failed.png");
}

}  // namespace
}  // namespace game_test
