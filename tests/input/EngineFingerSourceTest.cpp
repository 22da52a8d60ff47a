/*
 * Checks the finger records when they are fed by the real engine input and widget hit tests
 * instead of a script. A test changes the Input object, runs one engine frame so that the finger
 * manager picks the change up, and then reads FingerInput. The finger state and its source are
 * static, so the fixture resets both on the way in and out.
 */
#include "input/EngineFingerSource.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetSubsystem.h"
#include "input/FingerInput.h"
#include "input/FingerManagerMono.h"
#include "support/EngineTestConfig.h"

namespace {

using kel::Finger;
using kel::FingerInput;

// A 540x960 screen with a 200x200 widget in the middle of a canvas of the same size.
class EngineFingerSourceTest : public ::testing::Test {
protected:
    EngineFingerSourceTest() {
        engine::RegisterWidgetComponents();
        kel::RegisterInputKitComponents();
        input.SetScreenSize(540, 960);
        engine.AddSubsystem(widgets);
        engine.AddSubsystem(inputFrames);
        engine::GameObject& canvas =
            engine::GameObject::Create("Canvas", engine::TypeOf<engine::RectTransform>());
        canvas.AddComponent<engine::CanvasComponent>();
        engine::GameObject& panel =
            engine::GameObject::Create("Panel", engine::TypeOf<engine::RectTransform>());
        panel.GetTransform().SetParent(&canvas.GetTransform(), false);
        static_cast<engine::RectTransform&>(panel.GetTransform()).sizeDelta = {200, 200};
        panel.AddComponent<engine::ImageComponent>();

        FingerInput::State() = kel::FingerManagerState();
        FingerInput::SetSource(&source);
        kel::FingerManagerMono::InitRuntime();
    }
    ~EngineFingerSourceTest() override {
        // The source is a member of this fixture, so the static pointer to it must be dropped
        // before the members go.
        FingerInput::SetSource(nullptr);
        FingerInput::State() = kel::FingerManagerState();
        // The subsystems are declared after the engine and so are destroyed before it; they have
        // to be removed while they still exist.
        engine.RemoveSubsystem(inputFrames);
        engine.RemoveSubsystem(widgets);
    }

    // Declared first because the subsystems and the finger source are built on a reference to it,
    // and so it is also destroyed last.
    engine::Input input;
    engine::Engine engine{enginetest::HeadlessConfig(0.1f)};
    engine::WidgetSubsystem widgets{input};
    engine::InputSubsystem inputFrames{input};
    kel::EngineFingerSource source{input};
};

TEST_F(EngineFingerSourceTest, MouseFingerComesFromTheEngineWithTheWidgetsSayingWhatIsCovered) {
    input.PressAt({270, 480});  // on the panel
    engine.RunFrame();
    Finger f = FingerInput::Default();
    EXPECT_TRUE(f.downThisFrame);
    EXPECT_TRUE(f.onUI);
    EXPECT_TRUE(f.inputStartedOnUI);

    input.MoveTo({20, 480});  // dragged off it
    engine.RunFrame();
    f = FingerInput::Default();
    EXPECT_TRUE(f.down);
    EXPECT_FALSE(f.onUI);
    // The finger is down and off the panel, but the press began on it, which rules it out for the
    // whole press.
    EXPECT_FALSE(f.downNoUI());
    // From x 270 to x 20 at the same height: 250 pixels.
    EXPECT_FLOAT_EQ(f.totalDelta, 250.0f);

    input.ReleaseAt({20, 480});
    engine.RunFrame();
    EXPECT_TRUE(FingerInput::Default().upThisFrame);
    // The release is visible for one frame; the next one gives a blank record.
    engine.RunFrame();
    EXPECT_EQ(FingerInput::Default(), Finger{});

    // The panel covers x 170 to 370 and y 380 to 580, so this press starts outside it.
    input.PressAt({20, 20});
    engine.RunFrame();
    EXPECT_TRUE(FingerInput::Default().downThisFrameNoUI());
}

TEST_F(EngineFingerSourceTest, TouchesAndDensityOnAMobilePlatform) {
    input.SetMobilePlatform(true);
    input.SetScreenDpi(0.0f);
    // A reported density of 0 is replaced by 128.
    EXPECT_FLOAT_EQ(Finger::DPI(), 128.0f);
    input.SetScreenDpi(400.0f);
    EXPECT_FLOAT_EQ(Finger::DPI(), 400.0f);

    input.PressAt({50, 50}, 0);
    input.PressAt({270, 480}, 1);
    engine.RunFrame();
    EXPECT_EQ(FingerInput::Default().pos, glm::vec2(50, 50));
    EXPECT_FALSE(FingerInput::Default().onUI);
    EXPECT_TRUE(FingerInput::GetById(1).onUI);
    input.MoveTo({50, 90}, 0);
    engine.RunFrame();
    // 40 pixels at 400 dots per inch are 0.1 inch.
    EXPECT_FLOAT_EQ(FingerInput::Default().DeltaInch().y, 0.1f);
}

}  // namespace
