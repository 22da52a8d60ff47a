/*
 * Exercises IMGUIScaler against a real offscreen window, renderer and GUI, none of which need a
 * display. ScalerScreen owns these and an engine, and attaches the GUI to the scalers for its
 * lifetime. A scaler adds a GUI pass that calls its callback with the reference canvas size during
 * GuiFrame, and the callback's answer decides whether the scaler stays. The last case checks
 * notification layout through the same path.
 */
#include "core/IMGUIScaler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/NotificationManager.h"
#include "engine/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContext.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "support/EngineTestConfig.h"

namespace {

// A real offscreen window and GUI of one screen size, with the scalers attached to it.
class ScalerScreen {
public:
    ScalerScreen(int width, int height)
        : window(engine::WindowSettings{engine::RunMode::Offscreen, width, height}),
          renderer(window),
          gui(window) {
        kel::RegisterCoreGuiComponents();
        engine::CameraComponent::SetScreenSize(window.GetDrawableSize());
        // The attached GUI is shared by all scalers, so the destructor has to detach it before
        // this window's GUI is gone.
        kel::IMGUIScaler::AttachGui(&gui);
    }
    ~ScalerScreen() {
        engine.reset();  // objects go first, taking their passes with them
        kel::IMGUIScaler::AttachGui(nullptr);
    }
    // Draws one frame without running the engine, so Updates and pending destructions wait for a
    // separate RunFrame.
    void GuiFrame() {
        window.PumpEvents();
        renderer.BeginFrame();
        renderer.EndFrame();
        gui.Frame();
        renderer.Present();
    }

    engine::Window window;
    engine::Renderer renderer;
    engine::GuiContext gui;
    // Held by pointer so that the destructor can end it while the GUI still exists.
    std::unique_ptr<engine::Engine> engine =
        std::make_unique<engine::Engine>(enginetest::HeadlessConfig(0.1f));
};

TEST(IMGUIScalerGui, DrawsTheReferenceCanvasScaledToFitAtTwoScreenSizes) {
    // The smaller of the two side ratios wins. For 540 x 960 on a 350 x 700 canvas they are 1.543
    // and 1.371, so the scale is 1.371 and the width becomes 540 / 1.371 = 393.75 units.
    const struct {
        int width, height;
        float scale, virtualWidth, virtualHeight;
    } cases[] = {
        {540, 960, 960.0f / 700.0f, 393.75f, 700.0f},                     // relatively wider: the height fits
        {600, 1400, 600.0f / 350.0f, 350.0f, 1400.0f * 350.0f / 600.0f},  // relatively taller: the width fits
    };
    for (const auto& c : cases) {
        ScalerScreen screen(c.width, c.height);
        ASSERT_EQ(screen.window.GetMode(), engine::RunMode::Offscreen) << screen.window.GetFallbackReason();
        ASSERT_EQ(screen.window.GetDrawableSize(), glm::ivec2(c.width, c.height));
        int calls = 0, gotX = 0, gotY = 0;
        float guiScale = 0;
        engine::GuiRect filled;
        kel::IMGUIScaler& scaler = kel::IMGUIScaler::Create("Test", 350, 700, [&](int x, int y) {
            ++calls;
            gotX = x;
            gotY = y;
            guiScale = engine::Gui::Scale();
            // A layout button takes the full width of its area, so its rectangle reveals how wide
            // the area is in virtual units.
            engine::Gui::LayoutButton("fills the area's width");
            filled = engine::Gui::LastRect();
            return false;
        });
        screen.GuiFrame();
        ASSERT_EQ(calls, 1) << c.width << "x" << c.height;
        EXPECT_EQ(gotX, 350);
        EXPECT_EQ(gotY, 700);
        EXPECT_FLOAT_EQ(scaler.scale(), c.scale);
        EXPECT_FLOAT_EQ(guiScale, c.scale);
        // The layout area is the screen in virtual units; one side is the reference size.
        EXPECT_NEAR(filled.width, c.virtualWidth, 1.0f);
        EXPECT_NEAR(c.virtualHeight, c.height / c.scale, 1e-3f);
        screen.GuiFrame();
        // The callback answered false, so the scaler was kept and called again.
        EXPECT_EQ(calls, 2);
    }
}

TEST(IMGUIScalerGui, ACallbackAnsweringTrueRemovesTheScalerAndItsPass) {
    ScalerScreen screen(540, 960);
    int calls = 0;
    engine::Ref<kel::IMGUIScaler> scaler(kel::IMGUIScaler::Create("Once", 450, 720, [&](int, int) {
        ++calls;
        return true;
    }));
    EXPECT_EQ(screen.gui.PassCount(), 1u);
    screen.GuiFrame();
    // A true answer only requests the removal; the scaler and its pass go when the engine runs a
    // frame.
    screen.engine->RunFrame();  // the destruction takes effect at the end of a frame
    EXPECT_FALSE(scaler);
    EXPECT_EQ(screen.gui.PassCount(), 0u);
    screen.GuiFrame();
    EXPECT_EQ(calls, 1);
}

TEST(IMGUIScalerGui, ScalersEnabledBeforeTheGuiIsAttachedDrawOnceItIs) {
    ScalerScreen screen(540, 960);
    // Undoes the attachment made by ScalerScreen, so the scaler below is enabled with no GUI to
    // draw on.
    kel::IMGUIScaler::AttachGui(nullptr);
    int calls = 0;
    kel::IMGUIScaler::Create("Early", 350, 700, [&](int, int) { return ++calls, false; });
    screen.GuiFrame();
    EXPECT_EQ(calls, 0);
    // Attaching must pick up scalers that are already enabled, not just those created later.
    kel::IMGUIScaler::AttachGui(&screen.gui);
    screen.GuiFrame();
    EXPECT_EQ(calls, 1);
}

TEST(IMGUIScalerGui, NotificationsAreLaidOutRightAlignedOnTheVirtualCanvas) {
    ScalerScreen screen(540, 960);  // 350 x 700 canvas: 393.75 units wide
    kel::NotificationManager::AddNotification("twelve chars", 5.0f);
    kel::NotificationManager::AddNotification(std::string(65, 'n'), 5.0f);
    screen.GuiFrame();
    const auto& w = kel::NotificationManager::Instance().notificationWindows;
    ASSERT_EQ(w.size(), 2u);
    // The newest note comes first: 65 characters give a box 300 wide and 60 high, flush with the
    // right edge.
    EXPECT_NEAR(w[0].rect.x, 393.75f - 300.0f, 1e-3f);
    EXPECT_FLOAT_EQ(w[0].rect.y, 0.0f);
    EXPECT_NEAR(w[1].rect.x, 393.75f - 120.0f, 1e-3f);
    // The centres of the boxes lie half of both heights apart, plus a gap of 1: 40 + 1 = 41.
    EXPECT_FLOAT_EQ(w[1].rect.y, (60.0f + 20.0f) / 2.0f + 1.0f);
}

}  // namespace
