// Offscreen pictures of the showcase clicked through (coins in flight, two stacked popups, the level list),
// written to build/<preset>/screenshots for a person to look at.
#include <filesystem>

#include "UiShowcaseFixture.h"
#include "engine/platform/PresentationDrawer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"

namespace game_test {
namespace {

class UiShowcaseScreens : public UiShowcaseTest {
protected:
    engine::RenderSubsystem render{
        engine::WindowSettings{engine::RunMode::Offscreen, 540, 960, "Pawpath", false, false}};
    std::unique_ptr<engine::PresentationDrawer> drawer;
    std::filesystem::path outDir = std::filesystem::path(PAWPATH_BINARY_DIR) / "screenshots";

    void OpenDrawn() {
        // Set before Open, so the frames that Open runs are kept too.
        render.GetRenderer().keepLastFrame = true;
        Open(&render);
        // The drawer is built from the host's widgets and assets, so it can only be made after
        // Open. The frames run inside Open therefore pass without this overlay hook.
        drawer = std::make_unique<engine::PresentationDrawer>(host->Widgets(), host->Engine().GetAssets());
        render.AddHook(engine::RenderSubsystem::Stage::Overlay,
                       [this](engine::Renderer& r) { drawer->Draw(r); });
        std::filesystem::create_directories(outDir);
    }
    // Members of this class are destroyed before those of its base, so the inherited host would
    // outlive the renderer it was given. Resetting it here ends it while render still exists.
    ~UiShowcaseScreens() override {
        host.reset();
        drawer.reset();
    }
    void Shot(const std::string& name) {
        // Checks only that the picture was saved; what it shows is left to the person looking.
        EXPECT_TRUE(render.SaveScreenshot((outDir / name).string())) << name;
    }
};

TEST_F(UiShowcaseScreens, ClickedThrough) {
    OpenDrawn();
    TapOn("PagerCanvas/Pager/Pages/Home/PlayButton");
    TapOn("PagerCanvas/Pager/Pages/Home/CollectButton");
    // Kept short so that the picture catches the coins before they land; the counting tests run 90
    // frames to see them all arrive.
    host->RunFrames(16);
    Shot("showcase_coins.png");
    TapOn("PagerCanvas/Pager/Pages/Home/GiftButton");
    host->RunFrames(18);
    TapOn("DailyPopup(Clone)/Panel/BonusButton");
    host->RunFrames(18);
    Shot("showcase_popups_stacked.png");
    TapOn("BonusPopup(Clone)/Panel/Close");
    host->RunFrames(16);
    TapOn("DailyPopup(Clone)/Panel/Close");
    TapOn("HudCanvas/TabBar/LevelsTab");
    host->RunFrames(30);
    Shot("showcase_levels.png");
}

}  // namespace
}  // namespace game_test
