/*
 * Drives a small screen with one button through simulated presses, moves and releases, and counts
 * the clicks that come out. Input collects the pointer events, WidgetSystem::Update turns them
 * into hover, pressed state and clicks, and EndFrame then closes the input frame. Hits go to the
 * topmost active widget that accepts raycasts, and a click needs press and release on the same
 * button. The last test covers EventList alone, the listener list with the same add and remove
 * calls as a button's onClick.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/widgets/WidgetSystem.h"

namespace {

using namespace engine;

// A 540x960 screen with a 200x100 button in the middle (x 170..370, y 430..530).
struct Screen {
    Input input;
    WidgetSystem ui;
    // References into ui, initialised in declaration order: ui has to stand before canvas, and
    // canvas before button.
    Canvas& canvas = ui.CreateCanvas("Canvas");
    UINode& button = canvas.Root().AddChild("Button");
    int clicks = 0;

    Screen() {
        // Both sizes must agree, so that pointer positions and widget rectangles share the same
        // pixels.
        input.SetScreenSize(540, 960);
        ui.SetScreenSize(540, 960);
        button.rect.sizeDelta = {200, 100};
        button.AddImage();
        // The listener holds this, so a Screen must stay where it was built and not be copied or
        // moved.
        button.AddButton().onClick.AddListener([this] { ++clicks; });
    }
    // The widgets must see the input before EndFrame finishes its frame, so the order of these two
    // calls matters.
    void Frame() {
        ui.Update(1.0f / 60.0f, input);
        input.EndFrame();
    }
    // Press and release get a frame each, so the button goes through its pressed state. Pointer -1
    // is the one used when PressAt and ReleaseAt get no id.
    void Tap(glm::vec2 at, int pointer = -1) {
        input.PressAt(at, pointer);
        Frame();
        input.ReleaseAt(at, pointer);
        Frame();
    }
};

TEST(WidgetEvents, ClickOnTheButtonFiresBesideItDoesNot) {
    Screen s;
    s.input.PressAt({270, 480});
    s.Frame();
    EXPECT_TRUE(s.ui.Events().IsPointerOverGameObject(-1));
    EXPECT_EQ(s.clicks, 0);  // a click needs the release
    s.input.ReleaseAt({270, 480});
    s.Frame();
    EXPECT_EQ(s.clicks, 1);

    // x = 100 lies left of the button's edge at 170.
    s.Tap({100, 480});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FALSE(s.ui.Events().IsPointerOverGameObject(-1));
}

TEST(WidgetEvents, PressAndReleaseMustMeetOnTheSameButton) {
    struct Case {
        glm::vec2 press, release;
        int clicks;
    };
    const Case cases[] = {
        {{270, 480}, {270, 480}, 1},
        {{270, 480}, {360, 520}, 1},  // moved but still on it
        {{270, 480}, {100, 480}, 0},  // dragged off
        {{100, 480}, {270, 480}, 0},  // pressed beside
    };
    for (const Case& c : cases) {
        Screen s;
        s.input.PressAt(c.press);
        s.Frame();
        // The move has a frame of its own, so the widgets see the pointer at its new place before
        // the release.
        s.input.MoveTo(c.release);
        s.Frame();
        s.input.ReleaseAt(c.release);
        s.Frame();
        EXPECT_EQ(s.clicks, c.clicks) << c.press.x << "," << c.press.y << " -> " << c.release.x;
    }
}

TEST(WidgetEvents, TouchesUseTheirIds) {
    Screen s;
    s.input.PressAt({270, 480}, 0);
    // A second touch outside the button stays down for the rest of the test and must not disturb
    // the clicks of the others.
    s.input.PressAt({10, 10}, 1);
    s.Frame();
    EXPECT_TRUE(s.ui.Events().IsPointerOverGameObject(0));
    EXPECT_FALSE(s.ui.Events().IsPointerOverGameObject(1));
    EXPECT_FALSE(s.ui.Events().IsPointerOverGameObject(5));  // no such touch
    s.input.ReleaseAt({270, 480}, 0);
    s.Frame();
    EXPECT_EQ(s.clicks, 1);
    // A cancelled touch does not click.
    s.input.PressAt({270, 480}, 2);
    s.Frame();
    s.input.CancelTouch(2);
    s.Frame();
    EXPECT_EQ(s.clicks, 1);
    // A tap that begins and ends between two frames still clicks.
    s.input.PressAt({270, 480}, 3);
    s.input.ReleaseAt({270, 480}, 3);
    s.Frame();
    // The extra frame leaves room for the release to be handled one update after the press.
    s.Frame();
    EXPECT_EQ(s.clicks, 2);
}

TEST(WidgetEvents, HitsFollowDrawOrder) {
    Screen s;
    // A later sibling over the button takes the hit.
    UINode& cover = s.canvas.Root().AddChild("Cover");
    // Centred like the button, the cover spans x 245..295 and y 455..505 and so contains the
    // tapped point. It has no button of its own, yet it blocks the one below.
    cover.rect.sizeDelta = {50, 50};
    cover.AddImage();
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.ui.Raycast({270, 480}), cover.Id());
    // Not a raycast target: it lets pointers through.
    cover.GetImage()->raycastTarget = false;
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 1);
    cover.GetImage()->raycastTarget = true;
    cover.SetActive(false);
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 2);

    // A canvas created earlier but sorted higher is on top.
    Canvas& popup = s.ui.CreateCanvas("Popup");
    // The popup was created later but lies below, since sorting order outweighs the order of
    // creation.
    popup.sortingOrder = -1;
    UINode& blocker = popup.Root().AddChild("Blocker");
    blocker.rect.StretchToParent();
    blocker.AddImage();
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 3);  // the popup is below
    popup.sortingOrder = 10;
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 3);
    EXPECT_EQ(s.ui.Events().HoveredNode(-1), blocker.Id());
    // The popup stays on top in sorting order, but its widgets no longer take hits, so the tap
    // reaches the button again.
    popup.SetInputActive(false);
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 4);
}

TEST(WidgetEvents, ChildImageClicksItsButtonAndInteractableGates) {
    Screen s;
    // The icon has an image but no button, so a hit on it has to pass up the tree to the parent's
    // button.
    UINode& icon = s.button.AddChild("Icon");
    icon.rect.sizeDelta = {20, 20};
    icon.AddImage();
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 1);
    s.button.GetButton()->interactable = false;
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(s.ui.Events().IsPointerOverGameObject(-1));  // it still covers the board
    s.button.GetButton()->interactable = true;
    // Unlike a button that is not interactable, an inactive one takes no hits at all, so the
    // pointer is over nothing.
    s.button.SetActive(false);
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FALSE(s.ui.Events().IsPointerOverGameObject(-1));
}

TEST(WidgetEvents, PressedTintWhileHeldOverTheButton) {
    Screen s;
    Button& b = *s.button.GetButton();
    s.input.PressAt({270, 480});
    s.Frame();
    EXPECT_EQ(b.CurrentState(), Button::State::Pressed);
    // The button's image is the only thing drawn on this screen, so front() is its entry.
    EXPECT_EQ(s.ui.BuildDrawList().front().color, b.pressedColor);
    s.input.MoveTo({10, 10});
    s.Frame();
    EXPECT_EQ(b.CurrentState(), Button::State::Normal);
    // The press is remembered while the pointer is away: coming back gives Pressed again without a
    // new press.
    s.input.MoveTo({270, 480});
    s.Frame();
    EXPECT_EQ(b.CurrentState(), Button::State::Pressed);
    s.input.ReleaseAt({270, 480});
    s.Frame();
    EXPECT_EQ(b.CurrentState(), Button::State::Normal);
}

TEST(WidgetEvents, HandlersMayDestroyWidgets) {
    Screen s;
    // This listener runs after the counting one and destroys the button whose onClick is being
    // invoked. From then on s.button refers to a dead widget and must not be used.
    s.button.GetButton()->onClick.AddListener([&] { s.canvas.Root().DestroyChild(s.button); });
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 1);
    s.Tap({270, 480});
    EXPECT_EQ(s.clicks, 1);

    // A button destroyed while pressed gives no click.
    Screen t;
    t.input.PressAt({270, 480});
    t.Frame();
    // Here the button dies between two frames, so the release arrives while the pressed widget no
    // longer exists.
    t.canvas.Root().DestroyChild(t.button);
    t.input.ReleaseAt({270, 480});
    t.Frame();
    EXPECT_EQ(t.clicks, 0);
}

TEST(EventList, HandlersMayRemoveThemselves) {
    EventList<int> ev;
    int sum = 0;
    std::uint32_t self = 0;
    self = ev.AddListener([&](int v) {
        sum += v;
        ev.RemoveListener(self);
    });
    ev.AddListener([&](int v) { sum += 10 * v; });
    ev.Invoke(1);
    ev.Invoke(1);
    // The first Invoke calls both listeners, 1 + 10, and the second only the one that is left, 10,
    // which makes 21. Removing the first must not make the running Invoke skip the second.
    EXPECT_EQ(sum, 21);
    EXPECT_EQ(ev.Count(), 1u);
}

}  // namespace
