/*
 * Drives the immediate-mode GUI from end to end: synthetic SDL events go into SDL's own queue, a
 * frame is rendered offscreen, and the tests check both the pixels read back and the state the
 * pass lambdas changed. The fixture owns window, renderer and GUI context, and its frame helper
 * runs them in a fixed order, so an event pushed before a frame is seen by the passes of that
 * frame. Passes capture test locals by reference and run again in each frame, so a local holds the
 * result of the latest run. The last two tests build their own objects, one without GL and one
 * through the whole engine.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/Engine.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContext.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "support/EngineTestConfig.h"

namespace engine {
namespace {

class GuiTest : public ::testing::Test {
protected:
    // The window comes first because the other two are built from it. A failed ASSERT here makes
    // gtest skip the test body, though TearDown still runs, and resetting a null pointer is
    // harmless. The pure red clear colour is what later pixel checks take to mean "nothing drawn
    // here".
    void SetUp() override {
        window = std::make_unique<Window>(WindowSettings{RunMode::Offscreen});
        ASSERT_EQ(window->GetMode(), RunMode::Offscreen) << window->GetFallbackReason();
        renderer = std::make_unique<Renderer>(*window);
        renderer->clearColor = {1, 0, 0, 1};
        gui = std::make_unique<GuiContext>(*window);
        ASSERT_TRUE(gui->IsActive());
    }
    // Releases in the reverse order of creation, since the context and the renderer were both
    // built on the window.
    void TearDown() override {
        gui.reset();
        renderer.reset();
        window.reset();
    }
    // One frame: events, scene (cleared), GUI passes; keeps what was drawn.
    void Frame() {
        window->PumpEvents();
        renderer->BeginFrame();
        renderer->EndFrame();
        gui->Frame();
        // Read before Present, because the contents of a GL back buffer are undefined after a
        // swap.
        last = renderer->ReadPixels();
        renderer->Present();
    }
    // Pixel from the top-left, as the GUI counts.
    std::array<int, 3> Px(int x, int yFromTop) {
        // Image rows count from the bottom, so the row is flipped: in an image 960 rows high, y 40
        // reads row 919.
        const uint8_t* p = last.At(x, last.height - 1 - yFromTop);
        return {p[0], p[1], p[2]};
    }
    // SDL copies the event into its queue, so passing the address of the parameter is fine. A
    // failed ASSERT only leaves this helper; the calling test runs on.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void MoveTo(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    void Button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // Move, press for a frame, release for a frame; the press shows in the release frame.
    void Click(int x, int y) {
        MoveTo(x, y);
        // The move gets a frame of its own so the widget has seen the pointer before the press
        // arrives. One click therefore runs each pass three times.
        Frame();
        Button(true, x, y);
        Frame();
        Button(false, x, y);
        Frame();
    }
    void Type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL's text buffer has a fixed size; strlcpy cuts longer text and keeps the terminator.
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        Push(e);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GuiContext> gui;
    // Filled by Frame() and read by Px(), so a pixel check needs at least one frame before it.
    Image last;
};

TEST_F(GuiTest, ScaledButtonFiresOnceForAClickOnItAndNeverBeside) {
    int presses = 0;
    bool hoveredWhileOver = false;
    gui->AddPass([&] {
        Gui::SetScale(2.0f);  // 50 x 20 units at (10, 10) -> pixels 20..120 x 20..60
        if (Gui::Button({10, 10, 50, 20}, "OK")) ++presses;
    });
    Frame();
    EXPECT_NE(Px(70, 40), (std::array<int, 3>{255, 0, 0}));  // the button is drawn where scaled
    // Ten pixels right of the scaled edge at 120, so the background must still show.
    EXPECT_EQ(Px(130, 40), (std::array<int, 3>{255, 0, 0}));
    Click(70, 40);
    hoveredWhileOver = gui->WantsPointer();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(hoveredWhileOver);
    // A frame without new events: the finished click must not be reported again while the pointer
    // rests on the button.
    Frame();
    EXPECT_EQ(presses, 1);
    // Just outside the scaled rectangle (it would be inside at scale 1 only if the scale were ignored).
    Click(125, 40);
    // 65 pixels are 32.5 units at scale 2, just below the button's bottom edge at 30.
    Click(40, 65);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(gui->WantsPointer());
    // Pressed on the button but released elsewhere: no press.
    MoveTo(70, 40);
    Frame();
    Button(true, 70, 40);
    Frame();
    MoveTo(300, 300);
    Button(false, 300, 300);
    Frame();
    EXPECT_EQ(presses, 1);
}

TEST_F(GuiTest, InvisibleButtonDrawsNothingButStillWorksAndBoxesAreDrawn) {
    int presses = 0;
    gui->AddPass([&] {
        Gui::SetColor({1, 1, 1, 0});
        if (Gui::Button({0, 0, 30, 30}, "")) ++presses;
        // The colour stays in force for the calls that follow in the pass, so without this the box
        // and the label would be transparent too.
        Gui::SetColor({1, 1, 1, 1});
        Gui::Box({100, 100, 200, 100}, "Panel");
        // Set after the box, which therefore stays at pixels 100..300 x 100..200; only the label
        // is doubled.
        Gui::SetScale(2.0f);
        Gui::Label({150, 200, 60, 20}, "Hello there, a long label");  // pixels 300..420 x 400..440, clipped
    });
    Frame();
    // Label text: light ink inside its scaled rectangle (red has no green; text does), none right of it.
    int inkInside = 0, inkBeyond = 0;
    for (int y = 400; y < 440; ++y) {
        for (int x = 300; x < 420; ++x) inkInside += Px(x, y)[1] > 128;
        // Starts two pixels past the label's edge at 420, which leaves room for a softened border.
        for (int x = 422; x < 540; ++x) inkBeyond += Px(x, y)[1] > 128;
    }
    EXPECT_GT(inkInside, 40);
    EXPECT_EQ(inkBeyond, 0);
    EXPECT_EQ(Px(15, 15), (std::array<int, 3>{255, 0, 0}));
    auto inside = Px(150, 180);
    EXPECT_LT(inside[0], 100);  // the box's dark background covers the red clear colour
    EXPECT_EQ(Px(350, 150), (std::array<int, 3>{255, 0, 0}));
    Click(15, 15);
    EXPECT_EQ(presses, 1);
}

TEST_F(GuiTest, TextAndPasswordFieldsEditTheirStrings) {
    std::string name = "dog", code;
    int changes = 0;
    gui->AddPass([&] {
        if (Gui::TextField({10, 10, 200, 30}, name)) ++changes;
        if (Gui::PasswordField({10, 60, 200, 30}, code)) ++changes;
    });
    // Typed text goes to the field that has the focus, hence the click first. The expected "doggy"
    // also shows that the caret stands after the existing letters.
    Click(50, 20);
    Type("gy");
    Frame();
    EXPECT_EQ(name, "doggy");
    Click(50, 70);
    Type("s3cret");
    Frame();
    EXPECT_EQ(code, "s3cret");
    EXPECT_EQ(name, "doggy");
    // Each field reports one change per edited frame, not one per letter: "gy" and "s3cret" count
    // once each.
    EXPECT_EQ(changes, 2);
}

TEST_F(GuiTest, SelectionGridAndLayoutFollowTheVirtualResolution) {
    const std::vector<std::string> tabs = {"Main", "Performance", "Scene", "Logs", "Extra"};
    int current = 0;
    GuiRect buttonRect, gridRect;
    gui->AddPass([&] {
        Gui::SetScale(1.5f);
        // 360 x 640 units at scale 1.5 cover 540 x 960 pixels.
        Gui::BeginArea({0, 0, 360, 640});
        Gui::LayoutButton("", 30, 30);
        // Must be read straight after the button, because the next layout item replaces it.
        buttonRect = Gui::LastRect();
        Gui::Space(100);
        // The grid keeps no selection of its own here: the index goes in and comes back, changed
        // only by a click.
        current = Gui::LayoutSelectionGrid(current, tabs, 4);
        gridRect = Gui::LastRect();
        Gui::EndArea();
    });
    Frame();
    EXPECT_NEAR(buttonRect.height, 30.0f, 0.5f);
    EXPECT_NEAR(buttonRect.width, 30.0f, 0.5f);
    // 30 for the button plus 100 of space; any spacing between items may push the grid further
    // down.
    EXPECT_GE(gridRect.y, 130.0f);
    EXPECT_NEAR(gridRect.width, 360.0f, 1.0f);
    // Second row, first cell: "Extra" (index 4). Cells are 90 units wide; rows one line high.
    float rowHeight = gridRect.height / 2.0f;
    // Rects are in GUI units and mouse events in pixels, hence the factor 1.5. The centre of the
    // first cell is 45 units in, so with the grid at x 0 this gives 67.
    int x = static_cast<int>((gridRect.x + 45.0f) * 1.5f);
    int y = static_cast<int>((gridRect.y + rowHeight * 1.5f) * 1.5f);
    Click(x, y);
    EXPECT_EQ(current, 4);
    // Third column: 90 * 2 + 45 = 225 units, the centre of cell 2 in the first row.
    Click(static_cast<int>((gridRect.x + 90 * 2 + 45) * 1.5f),
          static_cast<int>((gridRect.y + rowHeight * 0.5f) * 1.5f));
    EXPECT_EQ(current, 2);
}

TEST_F(GuiTest, ScrollViewScrollsWithTheWheelAndTakesTheCallersOffset) {
    glm::vec2 scroll(0.0f);
    int pressed = -1;
    gui->AddPass([&] {
        Gui::BeginArea({0, 0, 300, 200});
        scroll = Gui::BeginLayoutScrollView(scroll);
        for (int i = 0; i < 40; ++i)
            if (Gui::LayoutButton("Scene " + std::to_string(i))) pressed = i;
        Gui::EndLayoutScrollView();
        Gui::EndArea();
    });
    // The wheel event carries no target, so the pointer has to be over the view already.
    MoveTo(100, 100);
    Frame();
    Frame();  // the view knows its content height from the second frame on
    EXPECT_EQ(scroll.y, 0.0f);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Negative y in SDL turns the wheel towards the user, which moves down the list and raises the
    // offset.
    wheel.wheel.y = -3;
    Push(wheel);
    Frame();
    Frame();
    EXPECT_GT(scroll.y, 10.0f);
    // The caller sets the offset: the view follows it.
    scroll.y = 0.0f;
    Frame();
    Frame();
    EXPECT_EQ(scroll.y, 0.0f);
    // Near the top of the area, so it hits "Scene 0" only if the list really is back at its start.
    Click(100, 5);
    EXPECT_EQ(pressed, 0);
}

TEST_F(GuiTest, PassesRunInOrderAndCanBeRemovedFromInside) {
    std::vector<int> order;
    // Declared before its pass because the lambda reads it by reference, and only when it runs,
    // after AddPass has returned the id.
    GuiContext::PassId second = 0;
    gui->AddPass([&] { order.push_back(1); });
    second = gui->AddPass([&] {
        order.push_back(2);
        // Removes the pass while the passes are being run; the third must still get its turn in
        // this frame.
        gui->RemovePass(second);
    });
    gui->AddPass([&] {
        order.push_back(3);
        throw std::runtime_error("boom");  // logged; the frame goes on
    });
    Frame();
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
    // The throwing pass stays registered; only the one that removed itself is gone.
    EXPECT_EQ(gui->PassCount(), 2u);
    EXPECT_FALSE(Gui::Available());
    EXPECT_FALSE(Gui::Button({0, 0, 10, 10}, "outside a pass"));
}

TEST(GuiNull, InertWithoutGL) {
    Window window({RunMode::Null});
    GuiContext gui(window);
    EXPECT_FALSE(gui.IsActive());
    bool ran = false;
    gui.AddPass([&] { ran = true; });
    gui.Frame();
    EXPECT_FALSE(ran);
    std::string text = "keep";
    EXPECT_FALSE(Gui::Button({0, 0, 100, 100}, "x"));
    EXPECT_FALSE(Gui::TextField({0, 0, 100, 20}, text));
    EXPECT_EQ(text, "keep");
    const std::vector<std::string> items = {"a", "b"};
    // With no GUI to click, the grid hands back the index it was given.
    EXPECT_EQ(Gui::SelectionGrid({0, 0, 100, 20}, 1, items, 2), 1);
    EXPECT_FALSE(gui.WantsPointer());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(GuiSubsystem, DrawsAtTheGuiStageOverTheSceneAndItsOverlays) {
    RenderSubsystem render({RunMode::Offscreen});
    ASSERT_TRUE(render.GetRenderer().IsActive());
    // Has to be set before the run, since the pixels are looked at after the engine has finished.
    render.GetRenderer().keepLastFrame = true;
    Engine engine(enginetest::TestConfig());
    engine.AddSubsystem(render);
    GuiContext gui(render.GetWindow());
    gui.AttachTo(render);
    gui.AddPass([] { Gui::Box({0, 0, 100, 100}); });
    // Paints the full 540 x 960 frame red, so the box can only survive if the GUI is drawn after
    // this stage.
    render.AddHook(RenderSubsystem::Stage::Overlay, [](Renderer& r) {
        r.DrawRect({0, 0, 540, 960}, {1, 0, 0, 1});
    });
    engine.Run(2);
    const Image& img = render.GetRenderer().LastFrame();
    ASSERT_FALSE(img.empty());
    const uint8_t* inBox = img.At(50, 960 - 50);  // 50 px from the top-left
    const uint8_t* outside = img.At(300, 300);
    EXPECT_LT(inBox[0], 100);
    EXPECT_EQ(outside[0], 255);
    EXPECT_EQ(outside[1], 0);
}

}  // namespace
}  // namespace engine
