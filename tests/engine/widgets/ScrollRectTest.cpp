#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/widgets/WidgetSystem.h"

namespace {

using namespace engine;

// A 400x400 viewport (screen 0..400) over 400x1200 of content that starts at its top.
struct List {
    Input input;
    WidgetSystem ui;
    Canvas& canvas = ui.CreateCanvas("C");
    UINode& view = canvas.Root().AddChild("View");
    UINode& content = view.AddChild("Content");
    UINode& item = content.AddChild("Item");
    ScrollRect& scroll = view.AddScrollRect();
    int clicks = 0;

    explicit List(ScrollRect::MovementType type = ScrollRect::MovementType::Elastic) {
        input.SetScreenSize(400, 400);
        ui.SetScreenSize(400, 400);
        view.rect.StretchToParent();
        view.mask = true;
        view.AddImage();
        content.rect.anchorMin = {0, 1};
        content.rect.anchorMax = {1, 1};
        content.rect.pivot = {0.5f, 1};
        content.rect.sizeDelta = {0, 1200};
        item.rect.anchorMin = item.rect.anchorMax = {0.5f, 1};
        item.rect.pivot = {0.5f, 1};
        item.rect.sizeDelta = {400, 100};
        item.AddImage();
        item.AddButton().onClick.AddListener([this] { ++clicks; });
        scroll.content = content.Id();
        scroll.horizontal = false;
        scroll.movementType = type;
        ui.Layout();
    }
    void Frame(float dt = 1.0f / 60.0f) {
        ui.Update(dt, input);
        input.EndFrame();
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        input.PressAt(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            input.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
    }
};

TEST(ScrollRect, DragMovesContentAndNormalisedPosition) {
    List l;
    EXPECT_NEAR(l.scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top
    int begun = 0, ended = 0, changes = 0;
    l.scroll.onBeginDrag.AddListener([&] { ++begun; });
    l.scroll.onEndDrag.AddListener([&] { ++ended; });
    l.scroll.onValueChanged.AddListener([&](glm::vec2) { ++changes; });
    l.Drag({200, 200}, {200, 520}, 32);  // 10 px per frame: the drag starts after the first 10 px
    EXPECT_TRUE(l.scroll.IsDragging());
    EXPECT_EQ(begun, 1);
    EXPECT_NEAR(l.content.CanvasRect().y, -800 + 310, 0.01f);
    EXPECT_NEAR(l.scroll.VerticalNormalizedPosition(), (800.0f - 310.0f) / 800.0f, 1e-4f);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(l.clicks, 0);  // the press on the item became a drag

    // Released while moving: inertia carries on and dies down.
    l.input.ReleaseAt({200, 520});
    l.Frame();
    EXPECT_EQ(ended, 1);
    EXPECT_GT(l.scroll.velocity.y, 100.0f);
    const float atRelease = l.content.CanvasRect().y;
    for (int i = 0; i < 300; ++i) l.Frame();
    EXPECT_GT(l.content.CanvasRect().y, atRelease + 50.0f);
    EXPECT_EQ(l.scroll.velocity, glm::vec2(0.0f));
    EXPECT_EQ(l.content.CanvasRect().x, 0.0f);  // horizontal is off
}

TEST(ScrollRect, ElasticSpringsBackClampedStops) {
    List elastic;
    elastic.Drag({200, 200}, {200, 50}, 15);  // pull the top edge down, past the start
    EXPECT_GT(elastic.content.CanvasRect().Max().y, 400.0f - 140.0f);  // rubber band: less than the pull
    EXPECT_LT(elastic.content.CanvasRect().Max().y, 400.0f);
    elastic.input.ReleaseAt({200, 50});
    for (int i = 0; i < 120; ++i) elastic.Frame();
    EXPECT_NEAR(elastic.content.CanvasRect().Max().y, 400.0f, 0.5f);
    EXPECT_NEAR(elastic.scroll.VerticalNormalizedPosition(), 1.0f, 1e-3f);

    List clamped(ScrollRect::MovementType::Clamped);
    clamped.Drag({200, 200}, {200, 50}, 15);
    EXPECT_NEAR(clamped.content.CanvasRect().Max().y, 400.0f, 0.01f);
    clamped.Drag({200, 50}, {200, 1400}, 40);
    EXPECT_NEAR(clamped.content.CanvasRect().y, 0.0f, 0.01f);  // bottom edge reached, not passed
    EXPECT_NEAR(clamped.scroll.VerticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST(ScrollRect, SetNormalisedPositionAndTapThroughContent) {
    List l;
    l.scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(l.content.CanvasRect().y, -400.0f, 0.01f);
    l.scroll.SetNormalizedPosition({0.0f, 1.0f});
    EXPECT_NEAR(l.content.CanvasRect().y, -800.0f, 0.01f);
    // A tap without moving reaches the button inside the content.
    l.input.PressAt({200, 350});
    l.Frame();
    l.input.ReleaseAt({200, 352});
    l.Frame();
    EXPECT_EQ(l.clicks, 1);
    // Items scrolled out of the mask are not hit.
    l.scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(l.ui.Raycast({200, 350}), l.view.Id());
}

}  // namespace
