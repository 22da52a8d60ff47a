// Screen, canvas and rectangle conversions on laid-out canvases, overlay and camera space, on two screens.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetSubsystem.h"
#include "support/EngineTestConfig.h"
#include "ui/CanvasMono.h"
#include "ui/UIMath.h"

namespace {

// The widget subsystem holds a reference to the input, so the input is declared ahead of it and
// outlives it. Members are destroyed in reverse order, which takes the subsystem down before the
// engine.
struct CanvasGeometry : ::testing::Test {
    engine::Input input;
    engine::Engine engine{enginetest::TestConfig()};
    engine::WidgetSubsystem widgets{input};

    CanvasGeometry() {
        engine::RegisterWidgetComponents();
        engine.AddSubsystem(widgets);
    }
    // The destructor body runs before any member is destroyed, so the engine lets go of the
    // subsystem while both still exist.
    ~CanvasGeometry() override { engine.RemoveSubsystem(widgets); }

    // Builds an object with a canvas and a scaler against a 540 by 960 reference. On a 1080 by
    // 2340 screen the width ratio is 2 and the height ratio 2.4375, so a match of 0.5 has to blend
    // two different numbers. On 540 by 960 both ratios are 1.
    engine::CanvasComponent& MakeCanvas(bool camera) {
        engine::GameObject& go =
            engine::GameObject::Create("Canvas", engine::TypeOf<engine::RectTransform>());
        auto& canvas = go.AddComponent<engine::CanvasComponent>();
        auto& scaler = go.AddComponent<engine::CanvasScalerComponent>();
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {540, 960};
        scaler.matchWidthOrHeight = 0.5f;
        if (camera) {
            canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
            engine::CanvasCamera cam;
            // The camera stands at z -10 and the plane distance is 10, so the canvas plane lies at
            // z 0. The camera is off centre in x and y, so a conversion that ignored its position
            // would miss.
            cam.position = {1, 2, -10};
            canvas.worldCamera = cam;
            canvas.planeDistance = 10;
        }
        return canvas;
    }
};

TEST_F(CanvasGeometry, ScreenPointsGoToTheCanvasAndBackOnBothKindsOfCanvasAndTwoScreens) {
    // The first screen equals the reference resolution, where a forgotten scale factor would go
    // unnoticed; the second has another size and another aspect ratio.
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 2340)}) {
        input.SetScreenSize(screen.x, screen.y);
        for (const bool camera : {false, true}) {
            engine::CanvasComponent& canvas = MakeCanvas(camera);
            engine::GameObject& panel =
                engine::GameObject::Create("Panel", engine::TypeOf<engine::RectTransform>());
            panel.GetTransform().SetParent(&canvas.GetGameObject().GetTransform(), false);
            auto& rect = *dynamic_cast<engine::RectTransform*>(&panel.GetTransform());
            rect.sizeDelta = {200, 100};
            rect.anchoredPosition = {50, -40};
            // The conversions read laid-out rectangles, so a frame has to run after the panel is
            // placed and before anything is measured.
            engine.RunFrame();
            const std::string where = std::to_string(screen.x) + (camera ? " camera" : " overlay");
            const glm::vec2 size(screen);
            EXPECT_EQ(kel::UIMath::TopRightScreen(), size) << where;
            // The point is off centre by different amounts on the two axes, (162, 768) on the
            // small screen, so swapped axes or a lost offset cannot cancel out.
            const glm::vec2 p = size * glm::vec2(0.3f, 0.8f);

            const glm::vec3 world = kel::UIMath::ScreenToCanvasWorld(canvas, p);
            const glm::vec2 back = kel::UIMath::RectWorldToScreen(canvas, world);
            EXPECT_NEAR(back.x, p.x, 0.05f) << where;
            EXPECT_NEAR(back.y, p.y, 0.05f) << where;
            if (!camera) {
                // On an overlay canvas world units are screen pixels: x and y come back as they
                // are and z is dropped.
                EXPECT_EQ(kel::UIMath::RectWorldToScreen(canvas, {7, 8, 9}), glm::vec2(7, 8)) << where;
            }

            // The screen's centre is the canvas rectangle's origin; the panel's pivot is its own.
            const float scale = kel::UIMath::CalculateScaleFactor(
                canvas, *canvas.GetGameObject().GetComponent<engine::CanvasScalerComponent>());
            EXPECT_NEAR(glm::length(glm::vec2(kel::UIMath::ScreenToCanvasLocal(canvas, size * 0.5f))), 0.0f,
                        1e-3f)
                << where;
            // The anchored position is in canvas units, so it is scaled before it is added to the
            // screen's centre. At scale 1 on 540 by 960 the pivot is at (320, 440) and the probed
            // point at (330, 460). The result must be (10, 20) in the panel's own units on both
            // screens, because the scale divides out again.
            const glm::vec2 pivot = size * 0.5f + glm::vec2(50, -40) * scale;
            const glm::vec2 local =
                kel::UIMath::ScreenToRectLocal(canvas, rect, pivot + glm::vec2(10, 20) * scale);
            EXPECT_NEAR(local.x, 10.0f, 0.01f) << where;
            EXPECT_NEAR(local.y, 20.0f, 0.01f) << where;
            const glm::vec2 page = kel::UIMath::CalculateFullScreenPageDeltaSize(canvas);
            EXPECT_NEAR(page.x * scale, size.x, 0.01f) << where;
            // Each pass takes its canvas down and runs a frame before the next pass builds another
            // under the same name.
            engine::Destroy(canvas.GetGameObject());
            engine.RunFrame();
        }
    }
}

TEST_F(CanvasGeometry, CanvasMonoSetsOrderAndModeAndSwitchesInputThroughARaycaster) {
    for (const int order : {0, 5}) {
        engine::GameObject& go =
            engine::GameObject::Create("Canvas", engine::TypeOf<engine::RectTransform>());
        auto& canvas = go.AddComponent<engine::CanvasComponent>();
        canvas.sortingOrder = 3;
        auto& mono = go.AddComponent<kel::CanvasMono>();
        mono.sortingOrder = order;
        mono.Awake();
        // A mono order of 0 means "leave the canvas alone", so its own 3 survives; 5 is written
        // over it.
        EXPECT_EQ(canvas.sortingOrder, order == 0 ? 3 : 5);
        EXPECT_EQ(go.GetComponent<engine::GraphicRaycasterComponent>(), nullptr);
        // There is no raycaster until input is first switched. Switching it off adds one in the
        // disabled state.
        mono.SetInputActive(false);
        ASSERT_NE(go.GetComponent<engine::GraphicRaycasterComponent>(), nullptr);
        EXPECT_FALSE(go.GetComponent<engine::GraphicRaycasterComponent>()->IsEnabled());
        // The canvas's input flag is read after a frame in both directions, since the switch
        // itself is made on the raycaster component.
        engine.RunFrame();
        EXPECT_FALSE(canvas.GetCanvas()->InputActive()) << "the disabled raycaster takes the canvas's input";
        mono.SetInputActive(true);
        engine.RunFrame();
        EXPECT_TRUE(canvas.GetCanvas()->InputActive());
        engine::Destroy(go);
        engine.RunFrame();
    }
}

TEST_F(CanvasGeometry, CameraCanvasTransformFloatsInFrontOfTheCamera) {
    input.SetScreenSize(540, 960);
    engine::CanvasComponent& canvas = MakeCanvas(true);
    engine::GameObject& go = engine::GameObject::Create("Floating");
    auto& floating = go.AddComponent<kel::CameraCanvasTransform>();
    floating.Place();  // no canvas: nothing
    // Without a parent canvas Place returns with the transform still at the origin.
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(0.0f));
    floating.parentCanvas = engine::Ref<engine::CanvasComponent>(canvas);
    floating.localPos = {1, 2, 3};
    floating.Place();
    const glm::vec3 p = go.GetTransform().GetPosition();
    // The local position is added to the camera's (1, 2, -10): x is 1 + 1 and y is 2 + 2.
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);  // -10 + plane 10 + 3
}

}  // namespace
