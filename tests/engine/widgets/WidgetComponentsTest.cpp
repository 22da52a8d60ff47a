#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetSubsystem.h"
#include "support/EngineTestConfig.h"

namespace {

using namespace engine;

// A scene with a canvas scaled from 1080x1920 and a 400x150 button at its centre, on a 540x960 screen.
struct WidgetScene : ::testing::Test {
    Input input;
    Engine engine{enginetest::TestConfig()};
    WidgetSubsystem widgets{input};
    InputSubsystem inputFrames{input};
    GameObject* canvasGo = nullptr;
    GameObject* buttonGo = nullptr;
    int clicks = 0;

    WidgetScene() {
        RegisterWidgetComponents();
        input.SetScreenSize(540, 960);
        engine.AddSubsystem(widgets);
        engine.AddSubsystem(inputFrames);
        canvasGo = &GameObject::Create("Canvas", TypeOf<RectTransform>());
        canvasGo->AddComponent<CanvasComponent>();
        auto& scaler = canvasGo->AddComponent<CanvasScalerComponent>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        buttonGo = &GameObject::Create("Play", TypeOf<RectTransform>());
        buttonGo->GetTransform().SetParent(&canvasGo->GetTransform(), false);
        Rect().sizeDelta = {400, 150};
        buttonGo->AddComponent<ImageComponent>();
        buttonGo->AddComponent<ButtonComponent>().onClick.AddListener([this] { ++clicks; });
    }
    ~WidgetScene() override {
        engine.RemoveSubsystem(inputFrames);
        engine.RemoveSubsystem(widgets);
    }
    RectTransform& Rect() { return static_cast<RectTransform&>(buttonGo->GetTransform()); }
    void Tap(glm::vec2 at) {
        input.PressAt(at);
        engine.RunFrame();
        input.ReleaseAt(at);
        engine.RunFrame();
    }
};

TEST_F(WidgetScene, ClicksReachTheButtonComponent) {
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(widgets.IsPointerOverGameObject(-1));
    Tap({20, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(widgets.IsPointerOverGameObject(-1));
    // Switched off: neither clicks nor covers.
    buttonGo->SetActive(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(widgets.IsPointerOverGameObject(-1));
    buttonGo->SetActive(true);
    buttonGo->GetComponent<ButtonComponent>()->interactable = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(widgets.IsPointerOverGameObject(-1));
}

TEST_F(WidgetScene, LayoutIsWrittenBackToTheTransforms) {
    engine.RunFrame();
    const UIRect r = Rect().ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 170);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 75);
    EXPECT_EQ(Rect().GetRect(), (UIRect{-200, -75, 400, 150}));
    // On an overlay canvas the world position is the pivot in pixels.
    EXPECT_NEAR(Rect().GetPosition().x, 270, 1e-3f);
    EXPECT_NEAR(Rect().GetPosition().y, 480, 1e-3f);
    // The canvas object maps pixels to canvas units, so transform maths agrees with the layout.
    const glm::vec3 local = canvasGo->GetTransform().InverseTransformPoint({370, 480, 0});
    EXPECT_NEAR(local.x, 200, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // Moving the transform moves the widget: 40 canvas units are 20 pixels here.
    Rect().SetLocalPosition(Rect().GetLocalPosition() + glm::vec3(40, 0, 0));
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Rect().ScreenRect().x, 190);
    EXPECT_FLOAT_EQ(Rect().anchoredPosition.x, 40);
    EXPECT_NEAR(Rect().GetPosition().x, 290, 1e-3f);
}

// Moves its object by 40 canvas units and widens it by 20 in each Update, as a tween does.
struct Slider : Component {
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().GetLocalPosition() + glm::vec3(40, 0, 0));
        static_cast<RectTransform&>(GetTransform()).sizeDelta.x += 20;
    }
};

// The widgets are mirrored at the frame's start and again before drawing: what an Update changed is laid out
// and in the draw list by the end of that frame, and a move is counted once, not once per mirroring.
TEST_F(WidgetScene, ChangesOfAnUpdateAreLaidOutThatFrameAndCountedOnce) {
    buttonGo->AddComponent<Slider>();
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        engine.RunFrame();
        const float width = 400.0f + 20.0f * static_cast<float>(frame);
        EXPECT_FLOAT_EQ(Rect().anchoredPosition.x, 40.0f * static_cast<float>(frame));
        EXPECT_FLOAT_EQ(Rect().sizeDelta.x, width);
        // Half-size canvas units: the centre moves 20 pixels a frame, the width grows 10.
        const UIRect want{270.0f + 20.0f * static_cast<float>(frame) - width * 0.25f, 442.5f, width * 0.5f,
                          75};
        EXPECT_EQ(Rect().ScreenRect(), want);
        const std::vector<WidgetDrawItem>& items = widgets.BuildDrawList();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].screenRect, want);
    }
}

TEST_F(WidgetScene, DestroyedAndClonedWidgets) {
    GameObject& copy = Instantiate(*canvasGo);
    copy.GetComponent<CanvasComponent>()->sortingOrder = 1;
    int copyClicks = 0;
    copy.GetTransform().GetChild(0).GetGameObject().GetComponent<ButtonComponent>()->onClick.AddListener(
        [&] { ++copyClicks; });
    Tap({270, 480});
    EXPECT_EQ(copyClicks, 1);  // the clone's canvas is on top
    EXPECT_EQ(clicks, 0);
    Destroy(copy);
    engine.RunFrame();
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    Destroy(*buttonGo);
    engine.RunFrame();
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(widgets.IsPointerOverGameObject(-1));
}

TEST_F(WidgetScene, ScrollRectComponentDrivesItsContent) {
    GameObject& view = GameObject::Create("View", TypeOf<RectTransform>());
    view.GetTransform().SetParent(&canvasGo->GetTransform(), false);
    auto& viewRect = static_cast<RectTransform&>(view.GetTransform());
    viewRect.anchorMin = {0, 0};
    viewRect.anchorMax = {1, 1};
    viewRect.sizeDelta = {0, 0};
    view.AddComponent<ImageComponent>();
    GameObject& content = GameObject::Create("Content", TypeOf<RectTransform>());
    content.GetTransform().SetParent(&view.GetTransform(), false);
    auto& contentRect = static_cast<RectTransform&>(content.GetTransform());
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {0, 3840};
    auto& scroll = view.AddComponent<ScrollRectComponent>();
    scroll.content = &contentRect;
    scroll.horizontal = false;
    int ended = 0;
    scroll.onEndDrag.AddListener([&] { ++ended; });
    engine.RunFrame();
    EXPECT_NEAR(scroll.GetVerticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(contentRect.anchoredPosition.y, 960.0f, 0.01f);  // half of the hidden 1920 units
    input.PressAt({100, 100});
    engine.RunFrame();
    for (int y = 110; y <= 300; y += 10) {
        input.MoveTo({100, static_cast<float>(y)});
        engine.RunFrame();
    }
    EXPECT_TRUE(scroll.IsDragging());
    input.ReleaseAt({100, 300});
    engine.RunFrame();
    EXPECT_EQ(ended, 1);
    EXPECT_GT(contentRect.anchoredPosition.y, 960.0f + 360.0f);  // 180 px at 0.5 px per unit, then inertia
}

}  // namespace
