/*
 * Checks the path from a widget tree to rectangles on the screen and to the draw list, with
 * numbers worked out by hand. CanvasScaler gives the pixels per canvas unit, Layout places each
 * widget from its anchors, pivot and size, and BuildDrawList turns the result into ordered,
 * clipped entries. Rectangles are read after Layout, which has to run again when the screen size
 * or the tree changes. The last test follows ids, parents and sibling order as widgets are
 * destroyed and moved.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/widgets/WidgetSystem.h"

namespace {

using namespace engine;

void ExpectRect(const UIRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.width, w, 0.01f) << what;
    EXPECT_NEAR(r.height, h, 0.01f) << what;
}

TEST(CanvasScaler, ScaleFactorRules) {
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float w, h;
        float expected;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // The scale comes from two ratios, screen width and height over the reference. For 1080x2340
    // they are 1080 / 1080 = 1 and 2340 / 1920 = 1.21875; match 0 takes the first, match 1 the
    // second, Expand the smaller and Shrink the larger. For 540x1920 they are 0.5 and 1, and
    // halfway in log space is sqrt(0.5 * 1), about 0.707, not the plain mean 0.75.
    const Case cases[] = {
        {M::MatchWidthOrHeight, 0.0f, 1080, 2340, 1.0f},
        {M::MatchWidthOrHeight, 1.0f, 1080, 2340, 1.21875f},
        {M::MatchWidthOrHeight, 0.5f, 540, 1920, std::sqrt(0.5f)},  // halfway in log space
        {M::MatchWidthOrHeight, 7.0f, 1080, 2340, 1.21875f},        // match clamped to 1
        {M::Expand, 0.0f, 1080, 2340, 1.0f},
        {M::Shrink, 0.0f, 1080, 2340, 1.21875f},
        {M::MatchWidthOrHeight, 0.0f, 540, 960, 0.5f},
    };
    for (const Case& c : cases) {
        CanvasScaler s;
        s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s.referenceResolution = {1080, 1920};
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFactor(c.w, c.h), c.expected, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    // The mode is left at its default, in which scaleFactor is used as it is and the screen size
    // plays no part.
    CanvasScaler constant;
    constant.scaleFactor = 2.0f;
    EXPECT_EQ(constant.ScaleFactor(100, 100), 2.0f);
    // A 1080x2340 page at match 1 is 886.15 canvas units wide.
    CanvasScaler s;
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1080, 1920};
    s.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(1080.0f / s.ScaleFactor(1080, 2340), 886.15f, 0.01f);
}

// A HUD laid out for 1080x1920 following the height: a top bar stretched across and a button at the bottom.
struct Hud {
    WidgetSystem ui;
    // The references below point into ui and are initialised in this order, so parents have to be
    // declared before their children.
    Canvas& canvas = ui.CreateCanvas("HUD");
    UINode& bar = canvas.Root().AddChild("Bar");
    UINode& label = bar.AddChild("Label");
    UINode& button = canvas.Root().AddChild("Continue");

    Hud() {
        canvas.scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        canvas.scaler.referenceResolution = {1080, 1920};
        canvas.scaler.matchWidthOrHeight = 1.0f;
        bar.rect.anchorMin = {0, 1};
        bar.rect.anchorMax = {1, 1};
        // With anchors and pivot on the top edge the bar hangs down from it: 200 units high, and
        // as wide as the canvas because a stretched axis adds sizeDelta 0 to the parent's width.
        bar.rect.pivot = {0.5f, 1};
        bar.rect.sizeDelta = {0, 200};
        bar.AddImage();
        label.rect.StretchToParent();
        // On a stretched widget sizeDelta is added to the parent's size, so negative values shrink
        // it, and the centred pivot splits the difference evenly between both sides.
        label.rect.sizeDelta = {-40, -20};  // 20 and 10 units of padding
        label.AddText().text = "Level 7";
        button.rect.anchorMin = button.rect.anchorMax = {0.5f, 0};
        button.rect.pivot = {0.5f, 0};
        button.rect.sizeDelta = {400, 150};
        // Anchor and pivot are at the bottom centre, so the button's lower edge sits 100 units
        // above the screen's.
        button.rect.anchoredPosition = {0, 100};
        button.AddImage();
        button.AddButton();
    }
};

TEST(WidgetLayout, ScalesWithTheScreen) {
    struct Case {
        float w, h;
        float scale;
    };
    // Match 1 follows the height alone: 960 / 1920 = 0.5 and 1080 / 1920 = 0.5625, whatever the
    // width is.
    for (Case c : {Case{540, 960, 0.5f}, Case{1080, 1920, 1.0f}, Case{1920, 1080, 0.5625f}}) {
        Hud hud;
        hud.ui.SetScreenSize(c.w, c.h);
        hud.ui.Layout();
        const std::string at = std::to_string(int(c.w)) + "x" + std::to_string(int(c.h));
        EXPECT_NEAR(hud.canvas.ScaleFactor(), c.scale, 1e-5f) << at;
        // The canvas is 1920 units high at every one of these sizes and only its width varies,
        // from 1080 to about 3413 for 1920x1080. That is why the bar's y is a fixed 1920 - 200 =
        // 1720 below.
        const float cw = c.w / c.scale;  // canvas width in units
        ExpectRect(hud.bar.CanvasRect(), 0, 1720, cw, 200, at + " bar");
        ExpectRect(hud.bar.ScreenRect(), 0, c.h - 200 * c.scale, c.w, 200 * c.scale, at + " bar on screen");
        ExpectRect(hud.label.CanvasRect(), 20, 1730, cw - 40, 180, at + " label");
        // Centring puts the left edge half the button's width, 200 units, left of the middle; at
        // 1080x1920 that is x = 340.
        ExpectRect(hud.button.ScreenRect(), (cw / 2 - 200) * c.scale, 100 * c.scale, 400 * c.scale,
                   150 * c.scale, at + " button");
    }
}

TEST(WidgetLayout, PivotScaleAndLocalPoints) {
    WidgetSystem ui;
    ui.SetScreenSize(1000, 1000);
    Canvas& canvas = ui.CreateCanvas("C");
    UINode& panel = canvas.Root().AddChild("Panel");
    panel.rect.sizeDelta = {200, 100};
    panel.rect.pivot = {0, 0};
    panel.rect.anchoredPosition = {-100, -50};  // lower-left corner at the centre minus half its size
    // Scaling works around the pivot, here the lower-left corner, so that corner stays at 500 -
    // 100 = 400 and 500 - 50 = 450 while the size doubles to 400x200.
    panel.rect.localScale = {2, 2};
    UINode& corner = panel.AddChild("Corner");
    corner.rect.anchorMin = corner.rect.anchorMax = {1, 1};
    corner.rect.pivot = {1, 1};
    corner.rect.sizeDelta = {10, 10};
    ui.Layout();
    ExpectRect(panel.CanvasRect(), 400, 450, 400, 200, "scaled around its pivot");
    // The panel's upper-right corner is at (800, 650). The child's 10 units become 20 there, so it
    // starts at (780, 630).
    ExpectRect(corner.CanvasRect(), 780, 630, 20, 20, "child follows the parent's scale");
    // The way back divides by the scale: (500 - 400) / 2 = 50 and (550 - 450) / 2 = 50, measured
    // from the panel's lower-left corner.
    EXPECT_EQ(panel.ScreenToLocal({500, 550}), glm::vec2(50, 50));
    EXPECT_EQ(panel.LocalToScreen({50, 50}), glm::vec2(500, 550));
}

TEST(WidgetLayout, CameraCanvasWorldPoints) {
    WidgetSystem ui;
    ui.SetScreenSize(500, 1000);
    Canvas& canvas = ui.CreateCanvas("World");
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.planeDistance = 10;
    CanvasCamera cam;
    cam.orthographic = true;
    // This is half the visible height, so one world unit is 100 pixels, and a point 100 pixels
    // right of the centre lies at world x = 1. The plane's z is the camera's -10 plus the plane
    // distance 10, which is 0.
    cam.orthographicSize = 5;  // 10 units for 1000 pixels
    cam.position = {0, 0, -10};
    canvas.worldCamera = cam;
    ui.Layout();
    EXPECT_EQ(canvas.CanvasToWorld({250, 500}), glm::vec3(0, 0, 0));
    EXPECT_EQ(canvas.CanvasToWorld({350, 500}), glm::vec3(1, 0, 0));
    Canvas& overlay = ui.CreateCanvas("Overlay");
    ui.Layout();
    // An overlay canvas has no camera, so canvas points pass through unchanged with z = 0.
    EXPECT_EQ(overlay.CanvasToWorld({350, 500}), glm::vec3(350, 500, 0));
}

TEST(WidgetDrawList, DrawOrderTintsFillAndClipping) {
    WidgetSystem ui;
    ui.SetScreenSize(100, 100);
    Canvas& top = ui.CreateCanvas("Top");
    // Top is created first but has the higher order, so its widgets must come after those of Back.
    top.sortingOrder = 5;
    Canvas& back = ui.CreateCanvas("Back");
    UINode& a = back.Root().AddChild("A");
    a.AddImage().color = {1, 0, 0, 1};
    UINode& hidden = back.Root().AddChild("Hidden");
    hidden.AddImage();
    hidden.SetActive(false);
    UINode& view = back.Root().AddChild("View");
    view.rect.sizeDelta = {20, 20};
    view.mask = true;
    view.AddImage();
    UINode& inside = view.AddChild("Inside");
    inside.rect.sizeDelta = {40, 10};
    // Fill amounts are clamped, so 1.5 is read back as 1 below.
    inside.AddImage().SetFillAmount(1.5f);
    UINode& outside = view.AddChild("Outside");
    // Its centre is at x = 150, far from the mask's 40..60, so it is left out of the list and not
    // just marked as clipped.
    outside.rect.anchoredPosition = {100, 0};
    outside.rect.sizeDelta = {10, 10};
    outside.AddImage();
    UINode& t = top.Root().AddChild("T");
    t.AddText().text = "hi";
    t.AddButton().interactable = false;
    ui.Layout();
    const auto& list = ui.BuildDrawList();
    // A, View, Inside and T remain; Hidden is inactive and Outside is fully masked away. The
    // ASSERT guards the indexing that follows.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].node, a.Id());
    EXPECT_EQ(list[1].node, view.Id());
    EXPECT_EQ(list[2].node, inside.Id());
    EXPECT_TRUE(list[2].clipped);
    // Inside spans x 30..70 and sticks out on both sides, so its entry carries the mask's
    // rectangle to cut it to 40..60.
    ExpectRect(list[2].clipRect, 40, 40, 20, 20, "mask");
    EXPECT_EQ(list[2].image->FillAmount(), 1.0f);
    EXPECT_EQ(list[3].node, t.Id());  // the higher canvas draws last
    EXPECT_EQ(list[3].text->text, "hi");
    EXPECT_EQ(list[3].color, glm::vec4(0.78f, 0.78f, 0.78f, 0.5f));  // disabled tint
    // T already has a text, and a node refuses an image beside it.
    EXPECT_THROW(t.AddImage(), std::invalid_argument);
}

TEST(WidgetTree, DestroyedWidgetsAreNotFound) {
    WidgetSystem ui;
    Canvas& c = ui.CreateCanvas("C");
    UINode& parent = c.Root().AddChild("P");
    UINode& child = parent.AddChild("Q");
    // The ids are copied while the widgets live, because the references dangle after DestroyChild.
    // An id can still be looked up then, and Find answers null.
    const auto pid = parent.Id(), cid = child.Id();
    EXPECT_EQ(ui.Find(cid), &child);
    c.Root().DestroyChild(parent);
    EXPECT_EQ(ui.Find(pid), nullptr);
    EXPECT_EQ(ui.Find(cid), nullptr);
    UINode& other = c.Root().AddChild("R");
    // DestroyChild accepts only a child of the node it is called on, and a node is not its own
    // child.
    EXPECT_THROW(other.DestroyChild(other), std::invalid_argument);
    // Moving a widget to another canvas carries its children along.
    Canvas& d = ui.CreateCanvas("D");
    d.sortingOrder = 3;
    UINode& moved = other.AddChild("Moved");
    UINode& below = moved.AddChild("Below");
    below.AddImage();
    moved.SetParent(d.Root());
    EXPECT_EQ(&below.GetCanvas(), &d);
    EXPECT_TRUE(other.Children().empty());
    // Moving a widget under its own descendant would make a loop cut off from the canvas. A canvas
    // root cannot be moved either, nor can a widget go to another WidgetSystem; each of these
    // throws.
    EXPECT_THROW(moved.SetParent(below), std::invalid_argument);
    EXPECT_THROW(c.Root().SetParent(d.Root()), std::invalid_argument);
    WidgetSystem second;
    EXPECT_THROW(moved.SetParent(second.CreateCanvas("E").Root()), std::invalid_argument);
    ui.Layout();
    // Below is now on canvas D, whose order is higher, and the hit must find it there. No screen
    // size is set in this test, so the point relies on the default one.
    EXPECT_EQ(ui.Raycast({270, 480}), below.Id());
    UINode& s = c.Root().AddChild("S");
    // New children are added at the end, so S has to move past R to come first; the index then
    // follows its place in Children().
    s.SetSiblingIndex(0);
    EXPECT_EQ(c.Root().Children().front().get(), &s);
    s.SetAsLastSibling();
    EXPECT_EQ(c.Root().Children().back().get(), &s);
    EXPECT_EQ(s.SiblingIndex(), static_cast<int>(c.Root().Children().size()) - 1);
}

}  // namespace
