// The pager on a laid-out canvas: where a released drag lands, snapping, jumps.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetSubsystem.h"
#include "support/EngineTestConfig.h"
#include "ui/PagedScrollViewMono.h"

namespace {

// The cast gives null for an object made without a rectangle transform, and the result is
// dereferenced at once, so this is for objects created with that type.
engine::RectTransform& Rect(engine::GameObject& go) {
    return *dynamic_cast<engine::RectTransform*>(&go.GetTransform());
}

engine::GameObject& Child(const char* name, engine::GameObject& parent) {
    engine::GameObject& go = engine::GameObject::Create(name, engine::TypeOf<engine::RectTransform>());
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go;
}

// Five full-screen pages side by side.
struct Pager : ::testing::Test {
    engine::Input input;
    engine::Engine engine{enginetest::TestConfig()};
    engine::WidgetSubsystem widgets{input};
    engine::ScrollRectComponent* scroll = nullptr;
    kel::PagedScrollViewMono* pager = nullptr;

    // The canvas has no scaler, so a page of the full 540 by 960 screen measures the same in
    // canvas units. Five pages make a strip 2700 wide behind a view of 540, which leaves 2160 to
    // scroll. One page is therefore 540 / 2160 = 0.25 of the normalized position.
    Pager() {
        engine::RegisterWidgetComponents();
        engine.AddSubsystem(widgets);
        input.SetScreenSize(540, 960);
        engine::GameObject& canvasGo =
            engine::GameObject::Create("Canvas", engine::TypeOf<engine::RectTransform>());
        auto& canvas = canvasGo.AddComponent<engine::CanvasComponent>();
        engine::GameObject& view = Child("View", canvasGo);
        // Anchors on opposite corners with no extra size stretch the view over the whole canvas.
        Rect(view).anchorMin = {0, 0};
        Rect(view).anchorMax = {1, 1};
        Rect(view).sizeDelta = {0, 0};
        engine::GameObject& content = Child("Pages", view);
        // The strip hangs on the view's left edge with its pivot there, so it grows to the right
        // as pages widen it.
        Rect(content).anchorMin = {0, 0};
        Rect(content).anchorMax = {0, 1};
        Rect(content).pivot = {0, 0.5f};
        content.AddComponent<engine::HorizontalLayoutGroupComponent>();
        scroll = &view.AddComponent<engine::ScrollRectComponent>();
        scroll->content = engine::Ref<engine::RectTransform>(Rect(content));
        scroll->vertical = false;
        // Without inertia the scroll rect does not carry the strip on after a release, which
        // leaves the pager's own slide as the movement under test.
        scroll->inertia = false;
        engine::GameObject& pagerGo = engine::GameObject::Create("Pager");
        pager = &pagerGo.AddComponent<kel::PagedScrollViewMono>();
        pager->canvas = engine::Ref<engine::CanvasComponent>(canvas);
        pager->scrollRect = engine::Ref<engine::ScrollRectComponent>(*scroll);
        for (const char* name : {"P0", "P1", "P2", "P3", "P4"})
            pager->pages.emplace_back(Rect(Child(name, content)));
        // Frames run here so that the test bodies start from pages already sized and placed.
        engine.RunFrame();
        engine.RunFrame();
    }
    // The subsystem must leave the engine before the members go, since it is destroyed first.
    ~Pager() override { engine.RemoveSubsystem(widgets); }

    float Position() const { return scroll->GetHorizontalNormalizedPosition(); }
    // A drag released at position p, then one update of the pager.
    void ReleaseAt(float p) {
        // Update is called directly, so the choice of page can be checked before an engine frame
        // moves the strip any further.
        scroll->SetHorizontalNormalizedPosition(p);
        pager->onDragEnd = true;
        pager->Update();
    }
};

TEST_F(Pager, PagesFillTheScreenAndAJumpLandsAtOnce) {
    EXPECT_EQ(Rect(pager->pages[0]->GetGameObject()).sizeDelta, glm::vec2(540, 960));
    // With false as the second argument the strip is already at the page when the call returns,
    // with no frame in between: page 4 of 0 to 4 is at 4 / 4, page 2 at 2 / 4.
    pager->SetPage(4, false);
    EXPECT_NEAR(Position(), 1.0f, 1e-4f);
    pager->SetPage(2, false);
    EXPECT_NEAR(Position(), 0.5f, 1e-4f);
}

TEST_F(Pager, AReleasedDragChangesThePagePastTheThresholdAndOtherwiseSlidesBack) {
    struct Case {
        float released;
        int page;
    };
    // Resting on page 2 (0.5): a page is 0.25, the threshold 0.025.
    for (const Case c :
         {Case{0.53f, 3}, Case{0.52f, 2}, Case{0.47f, 1}, Case{0.48f, 2}, Case{0.80f, 3}, Case{0.15f, 1}}) {
        pager->SetPage(2, false);
        ReleaseAt(c.released);
        EXPECT_EQ(pager->currentPageIdx, c.page) << c.released;
        // The flag is taken back by hand so that the frames that follow see a finished drag and
        // just slide to the chosen page.
        pager->onDragEnd = false;
        for (int i = 0; i < 120; ++i) engine.RunFrame();
        EXPECT_NEAR(Position(), pager->GetPageNormalizedPos(c.page), 1e-4f) << c.released;
        // Despite its name the value is 1, not 0, when the view rests on the page.
        EXPECT_NEAR(pager->GetNormalizedDistanceToScrollPos(c.page), 1.0f, 1e-3f);
    }
}

TEST_F(Pager, NoSnappingWhileADragIsGoingOn) {
    pager->SetPage(1, false);
    // 0.4 is nearer to page 2 at 0.5 than to page 1 at 0.25. The strip still returns to page 1 at
    // the end, because no drag end was signalled and the current page never changed.
    scroll->SetHorizontalNormalizedPosition(0.4f);
    pager->onDrag = true;
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    EXPECT_NEAR(Position(), 0.4f, 1e-4f);
    pager->onDrag = false;
    for (int i = 0; i < 120; ++i) engine.RunFrame();
    EXPECT_NEAR(Position(), 0.25f, 1e-4f);
}

}  // namespace
